/*
 * Carries the shell's option switches, the export route and two folders between globals and
 * registry keys. LoadRegistrySettings fills the globals, mostly through ReadSwitch; after that the
 * handlers write single settings back. The start-up folder is kept under the current user, the
 * other keys under the classes root. The package answer is cached in gPackageInstalled, so
 * QvaForgetPackageAnswer must come before the first question of a new run.
 */
#include "gui/registry_settings.h"

#include <filesystem>
#include <system_error>

#include "gui/gui_settings.h"
#include "gui/kag_parameter.h"
#include "gui/long_var_panel.h"
#include "gui/menu_tree.h"
#include "gui/shell_globals.h"
#include "gui/shell_texts.h"
#include "platform/window.h"
#include "views/chart_models.h"

// These initial values are also what kStartValues captures, so changing one changes the value that
// is put back.
int gLongVarMessages = 1;
int gStartupOpenDataset = 1;
int gOpenLaunchWizard = 1;
int gKryDetailShown = 1;
int gColorUnits = 1;

// The settings above as the program starts, to put them back.
static const StartValues kStartValues(GuiStartValues(), gLongVarMessages, gOpenLaunchWizard, gStartupOpenDataset,
                                      gKryDetailShown, gColorUnits);

namespace {

using plat::RegistryRoot;

// Whether the statistics package is installed: not yet known (-1), 0 or 1.
int gPackageInstalled = -1;

constexpr const char* kLongVarKey = "Software\\Sorvex\\LongVarMess";
constexpr const char* kBadNomKey = "Software\\Sorvex\\BadNomMess";
constexpr const char* kTransferKey = "Software\\Sorvex\\QuantiveraTransfer";
constexpr const char* kStartupOpenKey = "Software\\Sorvex\\StartupOpen";
constexpr const char* kLaunchWizardKey = "Software\\Sorvex\\OpenLaunchWizard";
constexpr const char* kDetailKey = "Software\\Sorvex\\DetailShown";
constexpr const char* kColorUnitsKey = "Software\\Sorvex\\ColorUnits";
constexpr const char* kProgramDirKey = "Software\\Sorvex\\IniDir4";
constexpr const char* kStartupDirKey = "Software\\Sorvex\\StartupDir";

// On unless the value is exactly "off" (a missing key is on).
int ReadSwitch(const char* key)
{
    std::string value;
    RegReadString(key, value, RegistryRoot::ClassesRoot);
    // The comparison is case-sensitive: "Off" reads as on.
    return value == "off" ? 0 : 1;
}

void WriteSwitch(const char* key, int on) { RegWriteString(key, on ? "on" : "off", RegistryRoot::ClassesRoot); }

// A menu switch: its item's check mark shows the new state.
int Toggle(int& setting, const char* key, const char* name)
{
    // Flipped first, because both the check mark and the written text take the new state.
    setting = setting ? 0 : 1;
    KagCheckMenuItem(KagFindParameter(name), setting);
    WriteSwitch(key, setting);
    return 0;
}

}  // namespace

int QvaPackageInstalled()
{
    // Only the call that reads the registry hides the button; later ones just return the answer.
    // Start-up also hides it itself before laying out the frame.
    if (gPackageInstalled < 0) {
        std::string dir;
        RegReadString("QUANTIVERA\\IniDir", dir, plat::RegistryRoot::ClassesRoot);
        gPackageInstalled = dir.empty() ? 0 : 1;
        if (KagParameter* module = KagFindParameter("tool_module"); module && !gPackageInstalled)
            plat::show_window(module->control, plat::Show::hide);
    }
    return gPackageInstalled;
}

void QvaForgetPackageAnswer() { gPackageInstalled = -1; }

void LoadRegistrySettings()
{
    gLongVarMessages = ReadSwitch(kLongVarKey);
    gBadNomDisplay = ReadSwitch(kBadNomKey);
    std::string value;
    RegReadString(kTransferKey, value, RegistryRoot::ClassesRoot);
    // Any value but "Datafile", a missing one included, gives 0, which OnQuantiveraExport writes
    // as "Direct".
    gQuantiveraExport.value = value == "Datafile" ? 1 : 0;
    gStartupOpenDataset = ReadSwitch(kStartupOpenKey);
    gOpenLaunchWizard = ReadSwitch(kLaunchWizardKey);
    gKryDetailShown = ReadSwitch(kDetailKey);
    gColorUnits = ReadSwitch(kColorUnitsKey);
    value = RegistryProgramDir();
    // An empty answer must not overwrite the folder start-up has already found.
    if (!value.empty()) gProgramDir = value;
}

std::string RegistryProgramDir()
{
    std::string dir;
    RegReadString(kProgramDirKey, dir, RegistryRoot::ClassesRoot);
    return dir;
}

void RestoreStartupDirectory()
{
    std::string dir;
    RegReadString(kStartupDirKey, dir, RegistryRoot::CurrentUser);
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(dir, ec);  // a folder that is gone leaves the current one
}

void SaveStartupDirectory()
{
    std::error_code ec;
    const std::string dir = std::filesystem::current_path(ec).string();
    // A current folder that cannot be read leaves the earlier saved one in place.
    if (!ec && !dir.empty()) RegWriteString(kStartupDirKey, dir.c_str(), RegistryRoot::CurrentUser);
}

// The setting is already stored when a binding handler runs, so this only writes it; after a
// refused text it writes the old value again.
int OnLongvarDisplay(KaParameter*)
{
    WriteSwitch(kLongVarKey, gLongVarMessages);
    return 0;
}

int OnBadnomDisplay(KaParameter*)
{
    WriteSwitch(kBadNomKey, gBadNomDisplay);
    return 0;
}

int OnQuantiveraExport(KaParameter*)
{
    RegWriteString(kTransferKey, gQuantiveraExport.value == 1 ? "Datafile" : "Direct", RegistryRoot::ClassesRoot);
    return 0;
}

int OnStartupOpenDataset(KaParameter*)
{
    WriteSwitch(kStartupOpenKey, gStartupOpenDataset);
    return 0;
}

int OnOpenDatasetLaunchWizard(KaParameter*)
{
    WriteSwitch(kLaunchWizardKey, gOpenLaunchWizard);
    return 0;
}

int OnColorUnits(KaParameter*)
{
    // Unlike the binding handlers above, a menu toggle changes the global itself. The redraw comes
    // after it, so that drawing finds the new gColorUnits.
    Toggle(gColorUnits, kColorUnitsKey, "color_units");
    CanvasRedraw(KagFindParameter("net_display"));
    return 0;
}

int OnKryDetail(KaParameter*) { return Toggle(gKryDetailShown, kDetailKey, "kry_detail"); }
