#include <cstdio>

int main()
{
    std::fputs("Sorvex: the workbench window is not built yet; nothing to show.\n", stdout);
    return 0;
}
