#pragma once
// The settings the system keeps in the registry: each is the unnamed value
// of its own key under "Software\Sorvex\". They are read once at start-up
// and written back by their switches' handlers the moment they change.
// Registry failures are silent: an unreadable value reads as empty (so the
// option takes its default), an unwritable one keeps the old value.
#include <string>

#include "gui/kag_parameter.h"
#include "platform/services/registry.h"

// Longest value taken from the registry; a longer one is refused (read as
// empty) rather than used in part.
constexpr std::size_t kRegistryValueLimit = 32767;

// Option switches kept from run to run (1 on, 0 off).
extern int gLongVarMessages;     // "longvar_display"
extern int gStartupOpenDataset;  // "startup_open_dataset"
extern int gOpenLaunchWizard;    // "open_dataset_launch_wizard"
extern int gKryDetailShown;      // menu toggle "kry_detail"
extern int gColorUnits;          // menu toggle "color_units"

// Empties the buffer, then reads the key's unnamed value under the root into
// it, whole however long; it stays empty when the key or value is missing,
// longer than kRegistryValueLimit or holding a NUL (a value cut short or run
// on past its end is never used).
void RegReadString(const char* keyPath, std::string& buffer, plat::RegistryRoot root);
// Creates the key when needed and sets its unnamed value; failures are silent.
void RegWriteString(const char* keyPath, const char* text, plat::RegistryRoot root);
// The key's unnamed value into the buffer (empty unless read); answers 0 when
// the key opened, 2 when it does not exist or its value is refused as above.
int RegReadDefaultValue(plat::RegistryRoot root, const char* keyPath, std::string& buffer);
// Enable predicate of "tool_module": whether the statistics package is
// installed ("QUANTIVERA\IniDir" under the classes root). Read on the first
// call only; once it was found missing the answer stays 0.
int QvaPackageInstalled();

// Start-up: every setting into its global; the program folder only when the
// registry names one (otherwise the folder found beside the program stays).
void LoadRegistrySettings();
// Start-up: makes the folder saved at the last shutdown current, when it
// still exists. Shutdown: saves the current folder.
void RestoreStartupDirectory();
void SaveStartupDirectory();

// Handlers of the binding table: each writes its setting as now stored.
int OnLongvarDisplay(KaParameter* row);
int OnBadnomDisplay(KaParameter* row);
int OnQuantiveraExport(KaParameter* row);
int OnStartupOpenDataset(KaParameter* row);
int OnOpenDatasetLaunchWizard(KaParameter* row);
// Menu toggles: flip the global, write it, and (colours) redraw the network display.
int OnColorUnits(KaParameter* row);
int OnKryDetail(KaParameter* row);
