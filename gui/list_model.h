#pragma once
// The storage of the selection lists (binding types 111 and 112): the owner
// of a list gives four functions, and the list box shows and changes the
// owner's data through them.
#include "gui/kag_parameter.h"

struct KagListModel {
    int (*count)();            // number of items
    const char* (*text)(int);  // text of item i; null or empty for none
    // Type 111: the flag of item i (1 selected). Type 112: the selected
    // index (the argument is not read), -1 for none.
    int (*get)(int);
    // Type 111: stores the flag of item i. Type 112: selects item i (the
    // flag is not read).
    void (*set)(int, int);
};

// The model of a record bound to a selection list, or null.
const KagListModel* KagListModelOf(const KagParameter* record);
// Fills the record's list box with the model's items and their selection.
void ListBoxFill(KagParameter* record);
// Sets every item's selection of the list box from its model; nothing for
// no record or no list box.
void ListBoxSyncSelection(KagParameter* record);
// After a selection change in the list box: stores every item's flag (type
// 111) or the selected item (type 112) through the model.
void ListBoxStoreSelection(KagParameter* record);
