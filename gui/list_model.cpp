/*
 * Carries items and selection both ways between an owner's KagListModel and the platform list box.
 * Filling empties the box, adds the model's texts and then syncs the selection; storing reads the
 * box back through the model's set. Each of these does nothing when the record has no model or its
 * control is no window.
 */
#include "gui/list_model.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/window.h"

namespace {

bool IsSelectionList(const KaParameter* row)
{
    return row && (row->type == kKaMultiSelectList || row->type == kKaSingleSelectList);
}

int ItemCount(const KagListModel* model) { return model && model->count ? model->count() : 0; }

}  // namespace

const KagListModel* KagListModelOf(const KagParameter* record)
{
    if (!record || !IsSelectionList(record->binding) || !record->binding->storage) return nullptr;
    return static_cast<const KagListModel*>(record->binding->storage);
}

void ListBoxFill(KagParameter* record)
{
    const KagListModel* model = KagListModelOf(record);
    if (!model || !plat::is_window(record->control)) return;
    plat::list::reset_content(record->control);
    const int n = ItemCount(model);
    for (int i = 0; i < n; ++i) {
        const char* text = model->text ? model->text(i) : nullptr;
        // A null text still adds an empty row, so that row i stays item i.
        plat::list::add_string(record->control, text ? text : "");
    }
    ListBoxSyncSelection(record);
}

void ListBoxSyncSelection(KagParameter* record)
{
    const KagListModel* model = KagListModelOf(record);
    if (!model || !model->get || !plat::is_window(record->control)) return;
    const int n = plat::list::count(record->control);
    if (record->binding->type == kKaSingleSelectList) {
        const int at = model->get(0);
        // An index outside the rows, such as 5 of 3, becomes -1, the model's own value for none.
        plat::list::set_selected(record->control, at >= 0 && at < n ? at : -1);
        return;
    }
    for (int i = 0; i < n; ++i) plat::list::set_selected(record->control, i, model->get(i) != 0);
}

void ListBoxStoreSelection(KagParameter* record)
{
    const KagListModel* model = KagListModelOf(record);
    if (!model || !model->set || !plat::is_window(record->control)) return;
    // The smaller count is the bound, so set gets no index past the model's items even if they
    // became fewer since the last fill.
    const int n = std::min(plat::list::count(record->control), ItemCount(model));
    if (record->binding->type == kKaSingleSelectList) {
        const int at = plat::list::current(record->control);
        if (at >= 0 && at < n) model->set(at, 1);
        return;
    }
    for (int i = 0; i < n; ++i) model->set(i, plat::list::is_selected(record->control, i) ? 1 : 0);
}
