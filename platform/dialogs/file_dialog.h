// The file open and save dialogs: a folder's files (those matching the chosen
// filter) and sub-folders, a file-name field and the filter list.
#pragma once

#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/message.h"

namespace plat {

struct FileFilter {
    std::string description;
    std::string patterns;  // "*.pat" or several separated by ";"
};
// A filter list given as one text whose last character separates the alternating
// descriptions and patterns ("Pattern files|*.pat|All files|*.*|").
std::vector<FileFilter> parse_filter_list(const std::string& text);

enum : unsigned {
    file_path_must_exist = 1,  // the folder of the chosen name must exist
    file_must_exist = 2        // open dialogs: the file must exist (a save dialog takes a new name)
};

struct FileDialog {
    Window owner;
    std::string title;  // empty: "Open" or "Save As"
    std::vector<FileFilter> filters;
    int filter_index = 1;           // from 1, in and out
    std::string default_extension;  // without the point
    std::string initial_folder;     // empty: the current folder
    std::string file_name;          // in: the proposed name; out: the chosen file's full path
    std::string file_title;         // out: its name without the folders
    unsigned flags = 0;
};

// Shows the dialog until a name is accepted (true) or it is cancelled (false).
// A typed name without extension gets the chosen filter's extension when the
// filter is of one kind ("*.pat"), else the default extension. A name that breaks a rule shows
// a message box and the dialog stays.
bool open_file_dialog(FileDialog& d);
bool save_file_dialog(FileDialog& d);

// The name of a file without its folders.
std::string file_title_of(const std::string& path);

// Control ids of the dialog's parts (dialog_item finds them).
enum : int {
    file_dialog_ok = 1,
    file_dialog_cancel = 2,
    file_dialog_list = 10,
    file_dialog_name = 11,
    file_dialog_types = 12,
    file_dialog_folder = 13
};
Window dialog_item(Window dialog, int id);

}  // namespace plat
