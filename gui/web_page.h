#pragma once
// The maker's web page: opened in the user's browser, or, when no browser
// can be started, shown with its address in the window ":WEB Page".
#include <string>
#include <vector>

#include "gui/binding_table.h"

// The address the Help menu opens (at most 127 characters).
extern std::string gWebAddress;

// The program to start for an address from the command line registered for
// web pages: the line is cut at its "%1" placeholder (at the quote before it
// when it is quoted), split into words as a shell would group them by quotes,
// and the address added as one word of its own, so that nothing in the
// address can change what is run. Empty when the line names no program.
std::vector<std::string> BrowserCommandFor(const std::string& commandLine, const std::string& address);
// 1 when a browser was started for the address, 0 when none could be.
int OpenUrlInBrowser(const std::string& address);

int OpenWebPage(KaParameter* row);
int CopyWebAddress(KaParameter* row);
// Painter of the canvas "webpage_descrip".
int OnWebpageDescrip(KaParameter* row);
