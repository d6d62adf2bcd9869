#include "gui/registry_settings.h"

void RegReadString(const char* keyPath, std::string& buffer, plat::RegistryRoot root)
{
    buffer.clear();
    if (!keyPath) return;
    // The whole value: paths built from it must never come out cut short.
    buffer = plat::registry_read_string(root, keyPath);
}

int QvaPackageInstalled()
{
    static int installed = -1;
    if (installed < 0) {
        std::string dir;
        RegReadString("QUANTIVERA\\IniDir", dir, plat::RegistryRoot::ClassesRoot);
        installed = dir.empty() ? 0 : 1;
    }
    return installed;
}
