/*
 * Keeps one list, built on first use, so static registrations in other files find it ready.
 */
#include "files/files_settings.h"

StartValuesOfLayer& FilesStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void FilesResetSettings() { FilesStartValues().Restore(); }
