/*
 * Compares what each control shows with its stored value, rewrites only those that differ, and
 * applies the rows' enabled predicates. KagRefreshAllControls drives the pass: KagValueEquals
 * judges the text from KagOnScreenValue, KagShowValue corrects it, and ControlSetEnabled passes
 * the predicate's answer to a tool button or menu item.
 */
#include "gui/refresh.h"

#include <string>

#include "engine/core/figure_marks.h"
#include "gui/control_factory.h"
#include "gui/menu_tree.h"
#include "gui/parameter_values.h"
#include "platform/window.h"
#include "views/shell_window.h"

namespace {

std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

int KagValueEquals(const char* text, const KaParameter* row)
{
    if (!row) return 1;
    // Without storage, a list or choice matches only an empty text; other types always count as
    // different.
    if (!row->storage) return row->type == kKaList || row->type == kKaChoice ? Text(text).empty() : 0;
    switch (row->type) {
    case kKaInteger: {
        const long long value = KaLeadingInteger(text);
        // Numbers below -2147483646 never match, even when the storage holds the same one.
        if (value < -2147483646LL) return 0;
        return value == *static_cast<const int*>(row->storage) ? 1 : 0;
    }
    case kKaIntegerNoRange: return KaLeadingInteger(text) == *static_cast<const int*>(row->storage) ? 1 : 0;
    case kKaDouble: {
        // A forgotten figure shows blank; a figure measured again shows a number.
        if (FigureForgotten(row->storage)) return Text(text).empty() ? 1 : 0;
        // An empty text would otherwise read as 0.0 and pass for a measured 0.
        if (FigureTracked(row->storage) && Text(text).empty()) return 0;
        bool outOfRange = false;
        const double shown = KaLeadingReal(text, outOfRange);
        const double stored = *static_cast<const double*>(row->storage);
        // Neither less nor greater, so a stored NaN counts as equal. The text "0.1235" against a
        // stored 0.123456 counts as different.
        return !(shown < stored) && !(shown > stored) ? 1 : 0;
    }
    case kKaString: return Text(text) == *static_cast<const std::string*>(row->storage) ? 1 : 0;
    case kKaList:
    case kKaChoice: {
        const std::string option = Text(KagOptionText(row, KagCurrentOptionIndex(row)));
        return Text(text) == option ? 1 : 0;
    }
    case kKaSwitch: {
        const std::string shown = Text(text);
        const int stored = *static_cast<const int*>(row->storage);
        // Any nonzero value is on, so a stored 2 matches "on"; texts other than these two never
        // match.
        if (shown == "on") return stored != 0 ? 1 : 0;
        if (shown == "off") return stored == 0 ? 1 : 0;
        return 0;
    }
    default: return 0;
    }
}

void ControlSetEnabled(KagParameter* record, int flag)
{
    if (!record || !record->binding) return;
    if (record->binding->type == kKaToolButton) {
        // Repainting a tool button shows, so it is touched only when its state changes.
        if (!record->control || plat::is_enabled(record->control) == (flag != 0)) return;
        plat::enable_window(record->control, flag != 0);
        plat::invalidate(record->control, true);
        return;
    }
    MenuItemSetEnabled(KagMenuFind(record->location), flag);
}

void KagRefreshAllControls()
{
    if (!KagFrameExists()) return;
    // By index: a predicate or a shown value never adds records, but the
    // records may be released by a handler that ended the program.
    for (std::size_t i = 0; i < gKagParameters.size(); ++i) {
        KagParameter* r = gKagParameters[i].get();
        if (r->control && r->binding) {
            const std::string shown = KagOnScreenValue(r);
            if (!KagValueEquals(shown.c_str(), r->binding)) KagShowValue(r);
        }
        // Not tied to r->control: a menu item is found by its record's location.
        if (r->binding && r->binding->enabled) ControlSetEnabled(r, r->binding->enabled());
    }
}
