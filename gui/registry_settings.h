#pragma once
// The settings the system keeps in the registry: each is the unnamed value
// of its own key under "Software\Sorvex\". They are read once at start-up
// and written back by their switches' handlers the moment they change.
// Registry failures are silent: an unreadable value reads as empty (so the
// option takes its default), an unwritable one keeps the old value.
#include <string>

#include "engine/core/registry_strings.h"
#include "gui/kag_parameter.h"
#include "platform/services/registry.h"

// Option switches kept from run to run (1 on, 0 off).
extern int gLongVarMessages;     // "longvar_display"
extern int gStartupOpenDataset;  // "startup_open_dataset"
extern int gOpenLaunchWizard;    // "open_dataset_launch_wizard"
extern int gKryDetailShown;      // menu toggle "kry_detail"
extern int gColorUnits;          // menu toggle "color_units"

// Enable predicate of "tool_module": whether the statistics package is
// installed ("QUANTIVERA\IniDir" under the classes root). Read on the first
// call of a run only; when the package is missing, the button is hidden (not
// greyed) and the answer stays 0 to the end of the run.
int QvaPackageInstalled();
// A run starts without an answer (start-up calls it before anything asks).
void QvaForgetPackageAnswer();

// Start-up: every setting into its global; the program folder only when the
// registry names one (otherwise the folder found beside the program stays).
void LoadRegistrySettings();
// The program folder the registry names ("IniDir4"); empty when it names none.
std::string RegistryProgramDir();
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
