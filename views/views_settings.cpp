/*
 * Builds the list on first use, so static initialisers can register in any order.
 */
#include "views/views_settings.h"

StartValuesOfLayer& ViewsStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void ViewsResetSettings() { ViewsStartValues().Restore(); }
