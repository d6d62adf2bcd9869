#include "gui/binding_table.h"

#include <cstring>

// Empty until the program installs its table (app/): every lookup finds nothing.
KaParameter* gBindingTable = nullptr;

KaParameter* KaFindBinding(const char* name, KaParameter* table)
{
    if (!table || !name) return nullptr;
    for (KaParameter* row = table; row->name; ++row)
        if (row->type != kKaMarker && std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

KaParameter* KagBindingByName(const char* name) { return KaFindBinding(name, gBindingTable); }

int OnToolButton(KaParameter* row)
{
    KagParameter* record = row ? KagFindParameter(row->name) : nullptr;
    if (record) KagRunMenuCommand(record->prompt.c_str());
    return 0;
}
