/*
 * Keeps the start values in a function-local static, so file-level registrations find it
 * constructed.
 */
#include "documents/documents_settings.h"

StartValuesOfLayer& DocumentsStartValues()
{
    static StartValuesOfLayer lists;
    return lists;
}

void DocumentsResetSettings() { DocumentsStartValues().Restore(); }
