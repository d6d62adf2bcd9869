#pragma once
// The desktop's clipboard on X11, held through a connection and a hidden
// window of our own: what is copied is offered to other programs in each of
// the forms given (text, a PNG image, an SVG document), and their requests are
// answered while the message loop takes input. SDL's clipboard carries text
// only, so on X11 this one holds the clipboard instead.
#include <string>
#include <vector>

namespace plat::x11_clipboard {

// Connects to the display SDL uses; false when there is none (no X11).
bool start();
void stop();
bool started();

// Each replaces its form on offer (empty: withdrawn) and takes the clipboard
// from whichever program held it. type: a MIME type ("image/png").
bool offer_text(const std::string& utf8);
bool offer_data(const std::string& type, std::vector<unsigned char> bytes);
// Whether the clipboard is still ours (no other program has taken it), and
// the text we offer.
bool owned();
const std::string& offered_text();

// Answers every request waiting.
void serve();

}  // namespace plat::x11_clipboard
