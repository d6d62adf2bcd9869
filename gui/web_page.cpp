/*
 * Brings the user to gWebAddress by steps that fall back on each other. OpenUrlInBrowser first
 * leaves the address to the system; if that fails, it looks up the command registered for .htm
 * files, has BrowserCommandFor split it and starts the program itself. When neither works,
 * OpenWebPage opens a window of the program instead.
 */
#include "gui/web_page.h"

#include "engine/core/messages.h"
#include "gui/gui_settings.h"
#include "gui/kag_parameter.h"
#include "gui/program_icons.h"
#include "gui/registry_settings.h"
#include "platform/display_scale.h"
#include "platform/services/clipboard.h"
#include "platform/services/programs.h"
#include "views/draw_helpers.h"

std::string gWebAddress = "https://www.sorvex.example/";

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(GuiStartValues(), gWebAddress);

std::vector<std::string> BrowserCommandFor(const std::string& commandLine, const std::string& address)
{
    std::string line = commandLine;
    // Whatever follows the placeholder is dropped with it: "b.exe" -url "%1" -x leaves the words
    // b.exe and -url.
    if (const auto quoted = line.find("\"%1\""); quoted != std::string::npos) line.erase(quoted);
    else if (const auto bare = line.find("%1"); bare != std::string::npos) line.erase(bare);
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            // A quote counts as the start of a word, so an empty pair of quotes still yields an
            // (empty) word, and a quoted part joins the text it touches.
            inQuotes = !inQuotes;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    if (words.empty()) return words;
    words.push_back(address);
    return words;
}

int OpenUrlInBrowser(const std::string& address)
{
    if (plat::open_document(address)) return 1;
    std::string fileClass, command;
    // The default value of .htm names a file class, and that class's key holds the command.
    if (RegReadDefaultValue(plat::RegistryRoot::ClassesRoot, ".htm", fileClass) != 0) return 0;
    const std::string key = fileClass + "\\shell\\open\\command";
    if (RegReadDefaultValue(plat::RegistryRoot::ClassesRoot, key.c_str(), command) != 0) return 0;
    const std::vector<std::string> argv = BrowserCommandFor(command, address);
    return !argv.empty() && plat::start_program(argv) ? 1 : 0;
}

int OpenWebPage(KaParameter*)
{
    if (!OpenUrlInBrowser(gWebAddress)) KagOpenWindowByName(":WEB Page");
    return 0;
}

int CopyWebAddress(KaParameter*)
{
    // A busy clipboard leaves the address uncopied, silently.
    if (!plat::clipboard_open()) return 0;
    if (plat::clipboard_empty()) plat::clipboard_set_text(gWebAddress.substr(0, 127));
    plat::clipboard_close();
    return 0;
}

int OnWebpageDescrip(KaParameter*)
{
    KagParameter* record = KagFindParameter("webpage_descrip");
    if (!record || !record->control) return 0;
    const plat::Window w = record->control;
    KagDrawProgramIcon(w, "dravicor", 0, 0);
    KagDrawProgramIcon(w, "AAsorvex", 0, KagProgramIconSize());
    // Messages 1050 to 1054, one below the other, to the right of the two icons.
    for (int k = 0; k < 5; ++k) DrawPlainText(w, plat::scaled(50), plat::scaled(12) * k, MsgText(1050 + k), 0);
    return 0;
}
