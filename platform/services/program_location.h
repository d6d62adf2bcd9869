#pragma once
// Where the running program's data files lie. Run from its build folder the
// data files sit beside the executable; installed under a prefix P the
// executable is P/bin/sorvex and its files lie in the read-only program
// folder P/lib/sorvex, which the program finds from where its binary is,
// from any current folder and with no setting.
#include <string>

namespace plat {

struct ProgramLocation {
    std::string folder;      // the program folder; empty when unknown
    bool installed = false;  // the installed layout: nothing is written there
};

// The location seen from the executable's folder: that folder when it holds
// the message file, else ../lib/sorvex when that holds it (the installed
// layout), else the executable's folder itself.
ProgramLocation program_location_of(const std::string& executableFolder);
// The same for the running program (its binary as the system names it).
ProgramLocation program_location();

}  // namespace plat
