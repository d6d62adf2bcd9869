#pragma once
// Lookups in the binding table: every named parameter of the system with the
// storage of its value, the handler called after it is set or given, its type
// code and the predicate that says when its menu item or tool button is
// enabled.
#include <string>
#include <vector>

#include "gui/kag_parameter.h"

// Storage of a list parameter (binding type 4): the selected option's index
// lives with its owner, which also takes the chosen option's function
// through `select`; `names` are the options' names from the message file.
struct ListStorage {
    int* index;
    const std::vector<std::string>* names;
    void (*select)(int index);
};

// The table in use; every lookup goes through it. The program's own table
// names every subsystem's storages and handlers, so it lives at the top
// (app/binding_table.h), which installs it; tests point it at their own.
extern KaParameter* gBindingTable;

// The first row of the table named exactly so, the separator marker skipped;
// null for a null table or an unknown name.
KaParameter* KaFindBinding(const char* name, KaParameter* table);
// KaFindBinding on the table in use.
KaParameter* KagBindingByName(const char* name);

// Handler of the tool buttons: runs the menu item whose path is the button's prompt.
int OnToolButton(KaParameter* row);
