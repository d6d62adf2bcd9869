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
    // The record clicked names the command: a layout may give one tool name
    // several buttons, each with a prompt of its own. (The clicked record is
    // looked for among the live records, never taken on trust.)
    KagParameter* record = nullptr;
    for (const auto& r : gKagParameters)
        if (r.get() == gLastClickedRecord && r->binding == row) record = r.get();
    if (!record && row) record = KagFindParameter(row->name);
    if (record) KagRunMenuCommand(record->prompt.c_str());
    return 0;
}
