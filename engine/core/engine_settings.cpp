/*
 * Keeps the one shared list object, built on first call, so static initialisers elsewhere can use
 * it in any order.
 */
#include "engine/core/engine_settings.h"

StartValuesOfLayer& EngineStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void EngineResetSettings() { EngineStartValues().Restore(); }
