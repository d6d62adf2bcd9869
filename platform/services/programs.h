#pragma once
// Starting other programs. Arguments go to the program as an argument vector,
// exactly as given: no shell ever sees them.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ProgramStart {
    std::string folder;  // the program's working folder; empty: ours
    int output_fd = -1;  // its standard output; -1: ours
    int error_fd = -1;   // its standard error; -1: ours
};

// Starts argv[0] (looked up on PATH when it holds no "/") with argv and
// returns without waiting; the program inherits no other open file of ours.
// True when it started. When pid is given it receives the process id and the
// caller must collect the program with wait_program; otherwise finished
// programs are collected by later starts. False for an empty vector or an
// argument holding a NUL byte.
bool start_program(const std::vector<std::string>& argv, const ProgramStart& how = {}, pid_t* pid = nullptr);

// Waits for a program started with a pid to end. exit_status receives its
// exit code, or 128 plus the signal that ended it. False when pid is not a
// program of ours.
bool wait_program(pid_t pid, int& exit_status);

// Opens a document or web address with the user's preferred program through
// xdg-open. A relative document name beginning with "-" is passed as "./name"
// so that it cannot be read as an option. Waits a moment for xdg-open: false
// when it cannot be started or reports failure within that time (no program
// for the document), true when it succeeded or is still busy opening.
bool open_document(std::string_view target);

}  // namespace plat
