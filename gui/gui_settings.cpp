/*
 * Holds one function-local list, built on first use, which GuiResetSettings restores.
 */
#include "gui/gui_settings.h"

StartValuesOfLayer& GuiStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void GuiResetSettings() { GuiStartValues().Restore(); }
