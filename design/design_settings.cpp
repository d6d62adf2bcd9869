/*
 * Keeps the start values in a function-local static, built on first use.
 */
#include "design/design_settings.h"

StartValuesOfLayer& DesignStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void DesignResetSettings() { DesignStartValues().Restore(); }
