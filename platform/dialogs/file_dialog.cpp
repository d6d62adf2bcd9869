// The file dialog window: listing a folder, moving between folders, and
// checking the chosen name against the dialog's rules.
#include "platform/dialogs/file_dialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls/control_kit.h"
#include "platform/controls/controls.h"
#include "platform/detail/extensions.h"
#include "platform/display_scale.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal.h"
#include "platform/dialogs/navigation.h"
#include "platform/input.h"
#include "platform/metrics.h"

namespace fs = std::filesystem;

namespace plat {
namespace dialogs_detail {
namespace {

// Runs the modal open and save dialogs on one shared path. run_dialog builds the controls, keeps a
// DialogState per dialog window in dialogs() and loops until that record is done or gone.
// dialog_proc and the loop's key handler pass choices to list_chosen and accept, which enter a
// folder and refill the list, or check the name and write it into the caller's FileDialog.
// Destroying the window drops the record, so the result is read before that.
inline constexpr const char* dialog_class = "#FileDialog";

// done ends the modal loop and accepted says how: cancelling sets done alone, accepting sets both.
// d points at the caller's own FileDialog.
struct DialogState {
    FileDialog* d = nullptr;
    bool save = false;
    fs::path folder;
    std::string typed_pattern;         // a pattern typed into the name field, in place of the filter's
    std::vector<std::string> entries;  // the list's items: "[name]" folders first, then files
    bool done = false;
    bool accepted = false;
};

kit::Records<DialogState>& dialogs()
{
    static kit::Records<DialogState> r;
    return r;
}

// Splits at semicolons, leaves out empty pieces and drops spaces wherever they stand: "*.a; *.b;"
// gives "*.a" and "*.b".
std::vector<std::string> split_patterns(const std::string& p)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : p) {
        if (c == ';') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (c != ' ') {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// A typed pattern goes before the chosen filter. filter_index counts from 1, so 2 reads
// filters[1]; an index outside the list gives "*".
std::string current_patterns(const DialogState& s)
{
    if (!s.typed_pattern.empty()) return s.typed_pattern;
    const auto& f = s.d->filters;
    if (s.d->filter_index >= 1 && s.d->filter_index <= int(f.size()))
        return f[std::size_t(s.d->filter_index - 1)].patterns;
    return "*";
}

// "*.*" is tested apart because fnmatch would want a point in the name and leave out a file such
// as "Makefile". Case is ignored.
bool matches(const std::string& name, const std::string& patterns)
{
    for (auto& p : split_patterns(patterns))
        if (p == "*.*" || fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// entries and the list control are emptied and filled together in the same order, because the
// other methods use the list's selected index to look into entries.
void fill_list(Window dlg, DialogState& s)
{
    Window list = child_by_id(dlg, file_dialog_list);
    list::reset_content(list);
    s.entries.clear();
    std::vector<std::string> folders, files;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing: the loop ends at the first
    // error, and what was read until then is still shown.
    for (fs::directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;  // hidden files and folders stay hidden
        std::error_code e2;
        // Folders skip the filter, so one can move through them whatever the pattern is.
        if (it->is_directory(e2)) folders.push_back(name);
        else if (matches(name, current_patterns(s))) files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // The root has no parent to go up to, so it gets no "[..]".
    if (s.folder.has_parent_path() && s.folder != s.folder.root_path()) s.entries.push_back("[..]");
    for (auto& f : folders) s.entries.push_back("[" + f + "]");
    for (auto& f : files) s.entries.push_back(f);
    for (auto& e : s.entries) list::add_string(list, e);
    set_window_text(child_by_id(dlg, file_dialog_folder), s.folder.string());
}

bool is_folder_entry(const std::string& e) { return e.size() >= 2 && e.front() == '[' && e.back() == ']'; }

// The path is resolved before it is stored, so ".." from /a/b gives /a. On failure the old folder
// and its list stay.
void enter_folder(Window dlg, DialogState& s, const fs::path& to)
{
    std::error_code ec;
    fs::path next = fs::weakly_canonical(to, ec);
    if (ec || !fs::is_directory(next, ec)) return;
    s.folder = next;
    fill_list(dlg, s);
}

// The extension of a filter of one kind ("*.pat"); none for a filter of
// several kinds or of any name.
std::string extension_of_filter(const DialogState& s)
{
    const std::vector<std::string> patterns = split_patterns(current_patterns(s));
    if (patterns.size() != 1) return {};
    const std::string& p = patterns.front();
    // "*.pat" gives "pat" and "*.tar.gz" gives "tar.gz". "*.*" and "*.p?" give nothing, since a
    // wildcard after the point names no single extension.
    if (p.size() > 2 && p[0] == '*' && p[1] == '.' && p.find_first_of("*?", 2) == std::string::npos) return p.substr(2);
    return {};
}

void refuse(Window dlg, DialogState& s, const std::string& text)
{
    std::string caption = get_window_text(dlg);
    message_box(dlg, text, caption, box_ok | box_icon_exclamation);
    (void)s;
}

// The OK button or Enter: a folder is entered, a pattern becomes the filter, a
// file name is checked and accepted.
void accept(Window dlg, DialogState& s)
{
    std::string typed = get_window_text(child_by_id(dlg, file_dialog_name));
    Window list = child_by_id(dlg, file_dialog_list);
    if (typed.empty()) {
        int i = list::current(list);
        if (i >= 0 && i < int(s.entries.size()) && is_folder_entry(s.entries[std::size_t(i)])) {
            // A copy, since enter_folder refills entries. The brackets are cut off: "[sub]" has 5
            // characters, and substr(1, 3) gives "sub".
            std::string e = s.entries[std::size_t(i)];
            enter_folder(dlg, s, s.folder / e.substr(1, e.size() - 2));
        }
        return;
    }
    if (typed.find_first_of("*?") != std::string::npos) {
        // The pattern stays in force across folder changes until another file type is chosen,
        // which clears it.
        s.typed_pattern = typed;
        fill_list(dlg, s);
        return;
    }
    fs::path p(typed);
    // A bare name belongs to the folder on show, not to the process's current folder.
    if (p.is_relative()) p = s.folder / p;
    std::error_code ec;
    // Asked before an extension is added, or a typed folder "docs" would be looked for as
    // "docs.pat".
    if (fs::is_directory(p, ec)) {
        set_window_text(child_by_id(dlg, file_dialog_name), "");
        enter_folder(dlg, s, p);
        return;
    }
    // With the filter "*.pat", "report" becomes "report.pat" while "report.txt" stays. += appends
    // to the name itself; /= would start a new path part.
    if (!p.has_extension()) {
        std::string ext = extension_of_filter(s);
        if (ext.empty()) ext = s.d->default_extension;
        if (!ext.empty()) p += "." + ext;
    }
    p = p.lexically_normal();
    fs::path folder = p.parent_path();
    if ((s.d->flags & file_path_must_exist) && !fs::is_directory(folder, ec)) {
        refuse(dlg, s, p.string() + "\nThe folder does not exist. Check the path and try again.");
        return;
    }
    // Save dialogs skip this check whatever the flags say, as a new name is expected there.
    if (!s.save && (s.d->flags & file_must_exist) && !fs::is_regular_file(p, ec)) {
        refuse(dlg, s, p.string() + "\nThe file does not exist. Check the name and try again.");
        return;
    }
    // file_name and file_title are written on acceptance alone, so a cancelled dialog leaves the
    // caller's values.
    s.d->file_name = p.string();
    s.d->file_title = file_title_of(s.d->file_name);
    s.accepted = true;
    s.done = true;
}

// One click on a file copies its name to the field; a double click also accepts it, through the
// same checks as a typed name. A folder needs the double click.
void list_chosen(Window dlg, DialogState& s, bool twice)
{
    int i = list::current(child_by_id(dlg, file_dialog_list));
    if (i < 0 || i >= int(s.entries.size())) return;
    const std::string& e = s.entries[std::size_t(i)];
    if (is_folder_entry(e)) {
        if (twice) enter_folder(dlg, s, e == "[..]" ? s.folder.parent_path() : s.folder / e.substr(1, e.size() - 2));
        return;
    }
    set_window_text(child_by_id(dlg, file_dialog_name), e);
    if (twice) accept(dlg, s);
}

Result dialog_proc(Window w, unsigned m, WParam wp, LParam lp)
{
    // Null while the window has no record, so the cases that use it test it first.
    DialogState* s = dialogs().get(w);
    switch (m) {
    case msg::destroy: dialogs().drop(w); return 0;
    case msg::close:
        if (s) s->done = true;
        return 0;
    case msg::command: {
        if (!s) return 0;
        unsigned id = low_half(wp), code = high_half(wp);
        if (id == file_dialog_ok && code == notify_click) accept(w, *s);
        else if (id == file_dialog_cancel && code == notify_click) s->done = true;
        else if (id == file_dialog_list && (code == notify_selection_change || code == notify_double_click))
            list_chosen(w, *s, code == notify_double_click);
        else if (id == file_dialog_types && code == notify_selection_change) {
            // The combo box counts from 0 and filter_index from 1. The caller's struct changes at
            // once, even if the dialog is cancelled later.
            s->d->filter_index = combo::current(child_by_id(w, file_dialog_types)) + 1;
            s->typed_pattern.clear();
            fill_list(w, *s);
        }
        return 0;
    }
    default: return default_window_proc(w, m, wp, lp);
    }
}

bool run_dialog(FileDialog& d, bool save)
{
    // Laid out in the design's pixels at 96 dots per inch, drawn at the
    // desktop's scale as every other window is.
    constexpr int dw = 420, dh = 274;  // the lowest part (Cancel) ends 8 pixels above the bottom
    const int cw = scaled(dw), ch = scaled(dh);
    std::uint32_t style = style_popup | style_caption | style_system_menu | style_modal_frame;
    Rect wr = adjust_window_rect({0, 0, cw, ch}, style, ex_dialog_frame);
    Rect on = d.owner ? get_window_rect(top_level_of(d.owner))
                      : Rect{0, 0, system_metric(Metric::screen_width), system_metric(Metric::screen_height)};
    std::vector<Window> disabled = disable_for_modal(d.owner, !d.owner);
    Window focus_before = get_focus();
    WindowSpec spec;
    spec.class_name = dialog_class;
    spec.text = !d.title.empty() ? d.title : save ? "Save As" : "Open";
    spec.style = style;
    spec.ex_style = ex_dialog_frame;
    // Centred on the owner or the screen: an owner from 100 to 900 and a dialog 430 wide give 100
    // + (800 - 430) / 2 = 285.
    spec.x = std::max(0, on.left + (on.width() - wr.width()) / 2);
    spec.y = std::max(0, on.top + (on.height() - wr.height()) / 2);
    spec.width = wr.width(), spec.height = wr.height();
    spec.parent = d.owner;
    Window dlg = create_window(spec);
    if (!dlg) {
        // Without this the windows disabled above would stay disabled after a failed start.
        enable_after_modal(disabled, d.owner);
        return false;
    }
    DialogState& s = dialogs().make(dlg);
    s.d = &d;
    s.save = save;
    std::error_code ec;
    fs::path start = d.initial_folder.empty() ? fs::current_path(ec) : fs::path(d.initial_folder);
    s.folder = fs::weakly_canonical(start, ec);
    if (ec || !fs::is_directory(s.folder, ec)) s.folder = fs::current_path(ec);
    // made in tab order: name, types, list, OK, Cancel
    // r in the design's pixels
    auto place = [&](Rect r, int id, std::uint32_t ex = 0) {
        const Rect at{scaled(r.left), scaled(r.top), scaled(r.right), scaled(r.bottom)};
        return ControlPlace{dlg, id, at, style_visible | style_tab_stop, ex};
    };
    static_text::create(place({8, 10, 70, 26}, 0), "Look in:", static_text::Style::no_wrap);
    static_text::create(place({72, 10, dw - 8, 26}, file_dialog_folder), "", static_text::Style::no_wrap);
    static_text::create(place({8, 216, 90, 232}, 0), "File &name:", static_text::Style::no_wrap);
    static_text::create(place({8, 248, 90, 264}, 0), "Files of &type:", static_text::Style::no_wrap);
    Window name = edit::create(place({96, 212, dw - 96, 234}, file_dialog_name, ex_client_edge),
                               edit::Style::auto_hscroll, fs::path(d.file_name).filename().string());
    ControlPlace types_place = place({96, 244, dw - 96, 244 + 120}, file_dialog_types);
    types_place.window_style |= style_border;
    Window types = combo::create(types_place);
    ControlPlace list_place = place({8, 32, dw - 8, 204}, file_dialog_list, ex_client_edge);
    list_place.window_style |= style_vscroll;
    list::create(list_place, list::Style::notify);
    Window ok_button = button::create(place({dw - 84, 211, dw - 8, 234}, file_dialog_ok), save ? "&Save" : "&Open");
    button::create(place({dw - 84, 243, dw - 8, dh - 8}, file_dialog_cancel), "Cancel");
    nav::set_default_button(dlg, ok_button);
    for (auto& f : d.filters) combo::add_string(types, f.description);
    if (d.filter_index < 1 || d.filter_index > int(d.filters.size())) d.filter_index = 1;
    combo::set_current(types, d.filter_index - 1);
    fill_list(dlg, s);
    show_window(dlg, Show::normal);
    set_focus(name);
    edit::select_all(name);
    run_modal_loop(
        dlg,
        [&] {
            // Looked up anew on each turn, since the window may be destroyed during the loop and
            // its record dropped; a missing record ends the loop too.
            DialogState* st = dialogs().get(dlg);
            return !st || st->done;
        },
        [&](const Message& m) {
            DialogState* st = dialogs().get(dlg);
            if (!st || (m.window != dlg && !is_child(dlg, m.window))) return false;
            if (m.message != msg::key_down) return nav::dialog_message(dlg, m);
            // Esc in the open list of file types closes the list alone.
            if (m.wparam == key::escape && combo::list_shown(types)) {
                combo::show_list(types, false);
                return true;
            }
            if (m.wparam == key::escape) {
                st->done = true;
                return true;
            }
            // Enter on the list does what a double click does: it opens the selected folder or
            // accepts the selected file. Tested before dialog_message, which would otherwise get
            // the key.
            if (m.wparam == key::enter && get_class_name(m.window) == list_class) {
                list_chosen(dlg, *st, true);
                return true;
            }
            return nav::dialog_message(dlg, m);
        });
    // Read before destroy_window, which drops the record. A record already gone counts as
    // cancelled.
    DialogState* done = dialogs().get(dlg);
    bool ok = done && done->accepted;
    destroy_window(dlg);
    enable_after_modal(disabled, d.owner);
    if (is_window(focus_before)) set_focus(focus_before);
    return ok;
}

}  // namespace

WindowProc file_dialog_procedure() { return dialog_proc; }
const char* file_dialog_class_name() { return dialog_class; }

}  // namespace dialogs_detail

std::vector<FileFilter> parse_filter_list(const std::string& text)
{
    std::vector<FileFilter> out;
    if (text.empty()) return out;
    char sep = text.back();
    std::vector<std::string> parts;
    std::string cur;
    // The loop stops short of the closing separator, so the last part is pushed after it.
    // "A|*.a|B|*.b|" gives the parts A, *.a, B and *.b, and so two filters.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(text[i]);
        }
    }
    parts.push_back(cur);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
    return out;
}

bool open_file_dialog(FileDialog& d) { return dialogs_detail::run_dialog(d, false); }
bool save_file_dialog(FileDialog& d) { return dialogs_detail::run_dialog(d, true); }

std::string file_title_of(const std::string& path) { return fs::path(path).filename().string(); }

Window dialog_item(Window dialog, int id) { return dialogs_detail::child_by_id(dialog, id); }

}  // namespace plat
