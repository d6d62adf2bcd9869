#pragma once
// The files named on the command line (or by the desktop, which starts the
// program with them), opened at the session's start each as the File menu
// opens one of its kind; with none, start-up does what its setting says.
#include <string>
#include <vector>

// Absolute names, in the order given; start-up opens them in that order.
extern std::vector<std::string> gGivenFiles;

// Opens one file by the reader its extension names: a network (.net), a
// network set (.bnt), else a pattern set as File > Open Pattern Set opens it
// (a delimited text through the import). 1 when it opened, 0 after the message.
int OpenGivenFile(const std::string& name);
// Opens every given file; 1 when there was at least one (start-up then asks for none).
int OpenGivenFiles();
