/*
 * Makes the controls of a parameter record, writes stored values into them and reads back what
 * they show. KagCreateControl chooses by binding type between value fields, choice fields, boxes,
 * buttons and the text pane, and passes the remaining types to the view factory. The main window
 * made is kept in the record's control field, which KagShowValue and KagOnScreenValue need before
 * they do anything. Controls of one record share its control id, by which the custom controls find
 * the record again. The dialog font must exist first, since sizes are measured with it.
 */
#include "gui/control_factory.h"

#include <algorithm>
#include <vector>

#include "engine/core/choice_storage.h"
#include "engine/core/figure_marks.h"
#include "engine/core/report.h"
#include "gui/binding_table.h"
#include "gui/fitted_number.h"
#include "gui/layout_units.h"
#include "gui/list_model.h"
#include "gui/parameter_values.h"
#include "gui/view_factory.h"
#include "gui/window_classes.h"
#include "platform/controls/controls.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "views/shell_window.h"
#include "views/text_viewer.h"

using plat::operator|;

namespace {

// Gives the size of a text in the dialog font, using a memory device context so that no window is
// needed. The first ampersand marks the hot key and is not drawn, so it is taken out before
// measuring. The old font goes back in before the context is deleted.
plat::Size Measure(const std::string& text)
{
    plat::Dc dc = plat::create_memory_dc();
    plat::Font old = plat::select_font(dc, gDialogFont);
    std::string shown = text;
    if (std::size_t amp = shown.find('&'); amp != std::string::npos) shown.erase(amp, 1);
    plat::Size s = plat::text_extent(dc, shown);
    plat::select_font(dc, old);
    plat::delete_dc(dc);
    return s;
}

// The factory's fixed offsets and sizes are pixels of the 96-dot design;
// on a scaled desktop they grow with the fonts, or a field made for two
// rows of its list shows one.
int Px(int designPixels) { return plat::scaled(designPixels); }

constexpr std::uint32_t kChildStyle = plat::style_child | plat::style_visible | plat::style_clip_siblings;

// Creates one visible child window and gives it the dialog font. The font is sent after creation,
// so a class's create handler runs without it. A null handle means failure, which callers turn
// into their 0 result.
plat::Window Make(const char* cls, const std::string& text, plat::Window parent, int id, int x, int y, int w, int h,
                  std::uint32_t style = 0, std::uint32_t ex = 0)
{
    plat::WindowSpec spec;
    spec.class_name = cls;
    spec.text = text;
    spec.style = kChildStyle | style;
    spec.ex_style = ex;
    spec.x = x, spec.y = y, spec.width = w, spec.height = h;
    spec.parent = parent;
    spec.control_id = id;
    plat::Window made = plat::create_window(spec);
    if (made) plat::send_message(made, plat::msg::set_font, plat::WParam(gDialogFont.id), 0);
    return made;
}

std::vector<std::string> Options(const KaParameter* row)
{
    std::vector<std::string> out;
    for (int i = 0; i < KagOptionCount(row); ++i) out.push_back(KagOptionText(row, i));
    return out;
}

// A read-only number field shows its number whole in its width.
std::string ReadOnlyNumberText(KagParameter* r, int width)
{
    // Without storage there is no number to fit, so the text last shown stands.
    if (!r->binding->storage) return r->shownText;
    // A figure of a network that is no longer current shows blank, as in every field.
    r->shownText = FigureForgotten(r->binding->storage)
                       ? std::string()
                       : KagFittedNumberText(*static_cast<const double*>(r->binding->storage), width);
    return r->shownText;
}

// Makes the label, the field to its right and, for an editable number, a micro-scroll after that.
// Records on the frame are measured in design pixels, others in layout units. The field's lower
// edge lies at the record's bottom, so a taller field grows upwards.
int CreateValueField(KagParameter* r, plat::Window parent, int id, const std::string& label)
{
    const int type = r->binding->type;
    const bool onFrame = r->location.empty();
    const plat::Size text = Measure(label);
    // A given prompt width fixes where the field starts, whatever the label's length; a longer
    // label is broken into lines by the static class.
    const int labelW = r->promptWidth > 0 ? KagUnitsX(r->promptWidth) : text.width;
    const int x = onFrame ? Px(r->left) : KagUnitsX(r->left);
    const int bottom = onFrame ? Px(r->bottom) : KagUnitsY(r->bottom);
    const int fieldW = onFrame ? Px(r->width) : r->width >= 1 ? KagUnitsX(r->width) : gCharWidth;
    // A height below 1 means none was given, and the field becomes one text line high with some
    // room around it.
    int H = r->height >= 1 ? (onFrame ? Px(r->height) : KagUnitsY(r->height))
                           : gLineHeight + Px(r->style == kStyleReadOnly ? 4 : 8);
    const std::string& value = KagShowValueText(r);
    if (r->style == kStyleBanner) {
        r->control = Make("STATIC", value, parent, id, x, onFrame ? Px(r->top) : KagUnitsY(r->top), fieldW, H);
        return r->control ? 1 : 0;
    }
    if (r->style == kStyleReadOnly) {
        if (!Make(kStaticClass, label, parent, id, x, bottom - text.height - Px(4), labelW, H)) return 0;
        // inside its one-pixel edge
        const std::string shown = type == kKaDouble ? ReadOnlyNumberText(r, fieldW - Px(2)) : value;
        r->control =
            Make(kStaticClass, shown, parent, id, x + labelW + Px(4), bottom - H, fieldW, H, 0, plat::ex_static_edge);
        return r->control ? 1 : 0;
    }
    if (!Make(kStaticClass, label, parent, id, x, bottom - text.height - Px(8), labelW, H)) return 0;
    // Every field scrolls its text sideways: a number wider than its field
    // is taken whole, never cut to a smaller one.
    const std::uint32_t editStyle = plat::style_tab_stop | plat::style_bits(plat::edit::Style::auto_hscroll);
    r->control = Make(plat::edit_class, value, parent, id, x + labelW + Px(4), bottom - H, fieldW, H, editStyle,
                      plat::ex_client_edge);
    if (!r->control) return 0;
    // A string has no step, so it gets no micro-scroll.
    if (type == kKaString) return 1;
    // The micro-scroll takes the field's id, which it keeps as its code to find the record it
    // steps. At scale 1, with left 100, a label of 60 and a field of 50, the field covers 164 to
    // 214 and the micro-scroll starts at 216.
    r->extra = Make(kMicroScrollClass, "U", parent, id, x + labelW + fieldW + Px(6), bottom - H,
                    (gLineHeight + Px(8)) / 2 + Px(3),
                    H, plat::style_border);
    if (!r->extra) return 0;
    if (!r->tip.empty()) KagAddTooltip(r->control, parent);
    return 1;
}

// Shows the options of a list or choice as radio buttons in a group or as a combo box, sized by
// the widest option. Both start on the option that is current when they are made.
int CreateChoiceField(KagParameter* r, plat::Window parent, int id, const std::string& label)
{
    const std::vector<std::string> options = Options(r->binding);
    const plat::Size text = Measure(label);
    int M = 0;
    for (const auto& o : options) M = std::max(M, Measure(o).width);
    const int x = KagUnitsX(r->left);
    const int n = static_cast<int>(options.size());
    if (r->style == kStyleRadio) {
        M = std::max(M, text.width);
        const int top = KagUnitsY(r->top);
        if (!Make(kStaticClass, label, parent, id, x, top, M + Px(30), text.height + Px(1))) return 0;
        // The group must exist before its buttons, because it is their parent and receives the
        // command each one sends when clicked.
        r->control =
            Make(kRadioGroupClass, "", parent, id, x, top + text.height + Px(1), M + Px(30),
                 (gLineHeight + Px(2)) * n + Px(6));
        if (!r->control) return 0;
        const int current = KagCurrentOptionIndex(r->binding);
        for (int i = 0; i < n; ++i) {
            plat::Window b = Make(kRadioButtonClass, options[std::size_t(i)], r->control, id, Px(5), i * (gLineHeight + Px(5)),
                                  M + Px(20), gLineHeight + Px(2), plat::style_tab_stop);
            if (!b) return 0;
            // The radio button's create handler sets both properties to 0, so the real id and
            // state can only be stored after the window is made.
            plat::set_property(b, "code", id);
            plat::set_property(b, "state", i == current);
            // A button's position in this vector is its option index; showing, reading, clicking
            // and the arrow keys all depend on that order.
            r->radioButtons.push_back(b);
        }
        return 1;
    }
    // A style with no choice control counts as success and leaves the record without a control.
    if (r->style != kStyleNone && r->style != kStyleList) return 1;
    const int labelW = r->promptWidth > 0 ? KagUnitsX(r->promptWidth) : text.width;
    const int bottom = KagUnitsY(r->bottom);
    if (!Make(kStaticClass, label, parent, id, x, bottom - text.height, labelW, text.height + Px(1))) return 0;
    // Up to seven options are listed at once and longer lists scroll. The height below counts one
    // row more: 3 options with a 16-pixel line at scale 1 give 4 * 18 + 6 = 78 pixels.
    const int rows = n < 8 ? n : 7;
    const int width = std::max(M + Px(30), KagUnitsX(r->width));
    r->control =
        Make(plat::combo_class, "", parent, id, x + labelW + Px(4), bottom - text.height - Px(8), width,
             (rows + 1) * (gLineHeight + Px(2)) + Px(6), plat::style_tab_stop | plat::style_vscroll | plat::style_border);
    if (!r->control) return 0;
    // The strings go in before the selection, which is an index into them.
    for (const auto& o : options) plat::combo::add_string(r->control, o);
    plat::combo::set_current(r->control, KagCurrentOptionIndex(r->binding));
    return 1;
}

// Makes a box placed by its top edge, unlike the fields, which hang from their bottom. The label
// is not shown; it only supplies a width when the record gives none.
int CreateBox(KagParameter* r, plat::Window parent, int id, const std::string& label, const char* cls,
              std::uint32_t style, std::uint32_t ex)
{
    const int w = r->width > 0 ? KagUnitsX(r->width) : Measure(label).width;
    const int h = r->height >= 1 ? KagUnitsY(r->height) : gLineHeight + Px(10);
    r->control = Make(cls, "", parent, id, KagUnitsX(r->left), KagUnitsY(r->top), w, h, style, ex);
    return r->control ? 1 : 0;
}

}  // namespace

bool KagIsValueType(int type)
{
    return type == kKaInteger || type == kKaDouble || type == kKaString || type == kKaIntegerNoRange;
}

KagParameter* KagRecordById(int id) { return KagParameterById(id); }

// The storage is cast by the row's type, so a row of another type is left alone. The index is not
// checked against the number of options; the caller has to pass one in range.
void KagSetOptionIndex(KaParameter* row, int index)
{
    if (!row || !row->storage) return;
    if (row->type == kKaChoice) static_cast<ChoiceStorage*>(row->storage)->value = index;
    if (row->type == kKaList) {
        auto* list = static_cast<ListStorage*>(row->storage);
        if (list->index) *list->index = index;
    }
}

int KagCreateControl(KagParameter* r, plat::Window parent)
{
    const int id = KagControlId(r);
    // A bound record without a prompt is labelled with its binding's name.
    const std::string label = r->prompt.empty() && r->binding ? r->binding->name : r->prompt;
    // A record without a binding is plain text on the window. With no prompt either there is
    // nothing to make, which is not a failure.
    if (!r->binding) {
        if (r->prompt.empty()) return 1;
        const plat::Size text = Measure(r->prompt);
        const int w = r->promptWidth > 0 ? KagUnitsX(r->promptWidth) : text.width;
        const int h = r->height >= 1 ? KagUnitsY(r->height) : gLineHeight;
        r->control =
            Make(kStaticClass, r->prompt, parent, id, KagUnitsX(r->left), KagUnitsY(r->bottom) - text.height, w, h);
        return r->control ? 1 : 0;
    }
    const int type = r->binding->type;
    if (KagIsValueType(type)) return CreateValueField(r, parent, id, label);
    switch (type) {
    case kKaSwitch:
        r->control = Make(kCheckBoxClass, label, parent, id, KagUnitsX(r->left), KagUnitsY(r->bottom) - Px(15),
                          Measure(label).width + Px(30), Px(20), plat::style_tab_stop);
        if (r->control) plat::set_property(r->control, "state", KagGetParameterInt(r->binding) != 0);
        return r->control ? 1 : 0;
    case kKaList:
    case kKaChoice: return CreateChoiceField(r, parent, id, label);
    // The bottom of the record is the button's lower edge, so the height is worked out first and
    // subtracted.
    case kKaButton: {
        const int w = r->width > 0 ? KagUnitsX(r->width) : Measure(r->prompt).width;
        const int h = r->height >= 1 ? KagUnitsY(r->height) : gLineHeight + Px(10);
        r->control = Make(plat::button_class, r->prompt, parent, id, KagUnitsX(r->left), KagUnitsY(r->bottom) - h, w, h,
                          plat::style_tab_stop);
        return r->control ? 1 : 0;
    }
    case kKaTextWindow: {
        // The row's storage keeps the text last given to the pane, so a
        // window that opens again shows it.
        int width = 0, height = 0;
        if (!KagTextViewerCreate(r, parent, &width, &height)) return 0;
        // The panes of this system hold reports: prose reads best proportional.
        KagTextViewerUseProseFont(r);
        // For this type the storage must be a std::string; it may be null or empty, and then the
        // pane starts blank.
        const auto* kept = static_cast<const std::string*>(r->binding->storage);
        if (kept && !kept->empty()) KagTextViewerAppendText(r, kept->c_str());
        return 1;
    }
    case kKaToolButton:
    case kKaHelpToolButton: {
        // The first five characters of the binding name are dropped and the rest becomes the
        // window text, by which the button finds its icon. A name of nine characters leaves four;
        // one of five or fewer leaves an empty text.
        const std::string name =
            std::string(r->binding->name).size() > 5 ? std::string(r->binding->name).substr(5) : "";
        // placed and sized in the design's pixels, at the desktop's scale
        r->control = Make(type == kKaToolButton ? kToolButtonClass : kWhatifClass, name, parent, id,
                          Px(r->left), Px(r->bottom - r->height), Px(r->width), Px(r->height));
        if (r->control && !r->tip.empty()) KagAddTooltip(r->control, parent);
        return r->control ? 1 : 0;
    }
    case kKaMultiSelectList:
    case kKaSingleSelectList: {
        // Both list kinds share the multi-column layout; the extended style alone lets several
        // rows be selected.
        plat::list::Style ls = plat::list::Style::multi_column | plat::list::Style::notify;
        if (type == kKaMultiSelectList) ls = ls | plat::list::Style::extended;
        if (!CreateBox(r, parent, id, label, plat::list_class,
                       plat::style_hscroll | plat::style_vscroll | plat::style_bits(ls), plat::ex_client_edge))
            return 0;
        plat::list::set_column_width(r->control, 16 * gCharWidth);
        ListBoxFill(r);
        return 1;
    }
    default:
        // Menu commands and markers have no control.
        return KagCreateViewControl(r, parent);
    }
}

int KagCreateFrameControls(plat::Window frame)
{
    // Font and tooltip window come before the controls: measuring and creating use the font, and
    // fields and tool buttons may ask for a tooltip while they are being made.
    KagCreateDialogFont();
    gTooltipWindow = plat::tooltip::create(frame);
    for (auto& r : gKagParameters) {
        // Records with a location belong to other windows. One that already has a control is
        // skipped, so a second call does not make it twice.
        if (!r->location.empty() || r->control) continue;
        if (!KagCreateControl(r.get(), frame)) return 0;  // start-up reports it and ends
    }
    return 1;
}

// Puts the stored value into the control without calling the parameter's handler. A record that
// has no control is left alone, so it can be called for one whose window is closed.
void KagShowValue(KagParameter* r)
{
    if (!r || !r->control || !r->binding) return;
    const int type = r->binding->type;
    if (KagIsValueType(type)) {
        const std::string& value = KagShowValueText(r);
        // A read-only real is fitted again to the current client width, so the digits shown depend
        // on the field's size.
        plat::set_window_text(r->control, type == kKaDouble && r->style == kStyleReadOnly
                                              ? ReadOnlyNumberText(r, plat::get_client_rect(r->control).width())
                                              : value);
        // The static class draws its text only on a paint message, so the new text needs a
        // repaint.
        if (r->style == kStyleReadOnly || r->style == kStyleBanner) plat::invalidate(r->control, true);
        return;
    }
    if (type == kKaList || type == kKaChoice) {
        const std::string text = KaParameterValueText(r->binding);
        if (r->style == kStyleRadio) {
            const int at = KagOptionIndex(r->binding, text.c_str());
            // Setting each button, not just the new one, clears the old mark; an index that
            // matches no button clears them all.
            for (std::size_t i = 0; i < r->radioButtons.size(); ++i) {
                plat::set_property(r->radioButtons[i], "state", int(i) == at);
                plat::invalidate(r->radioButtons[i], true);
            }
        } else {
            // The option is looked up by its whole text, so one that merely begins with the same
            // letters is not chosen.
            plat::combo::set_current(r->control, plat::combo::find_exact(r->control, text));
        }
        return;
    }
    if (type == kKaSwitch) {
        plat::set_property(r->control, "state", std::string(KaParameterValueText(r->binding)) == "on");
        plat::invalidate(r->control, true);
    }
}

// Reads the control, not the storage, so it gives what the user has typed or picked even before it
// is stored. Without a control or for a type that shows no value the result is empty.
std::string KagOnScreenValue(KagParameter* r)
{
    if (!r || !r->control || !r->binding) return {};
    const int type = r->binding->type;
    if (KagIsValueType(type)) {
        std::string text = plat::get_window_text(r->control);
        if (text.size() > kFieldTextMax) text.resize(kFieldTextMax);
        return text;
    }
    if (type == kKaList || type == kKaChoice) {
        if (r->style == kStyleRadio) {
            // The first button marked as set decides, and its position is the option index.
            for (std::size_t i = 0; i < r->radioButtons.size(); ++i)
                if (plat::get_property(r->radioButtons[i], "state")) return KagOptionText(r->binding, int(i));
            ReportError("Failed to find a set radio button in KagOnScreenValue");
            return {};
        }
        return r->style == kStyleNone || r->style == kStyleList ? plat::get_window_text(r->control) : std::string();
    }
    if (type == kKaSwitch) return plat::get_property(r->control, "state") ? "on" : "off";
    return {};
}
