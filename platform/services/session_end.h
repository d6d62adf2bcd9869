#pragma once
// The end of the session: SIGTERM (the desktop logging out, the system going
// down) asks the program to end at once, without questions. The signal only
// notes the request; the handler runs from the input pump, in whichever loop
// takes input at the time (the main loop, a box's, a long operation's pump),
// where windows and files may be touched.
namespace plat {

// Installs the handler of SIGTERM and the function the pump then calls once.
void on_session_end(void (*handler)());
// Calls the function when the end was asked for and it has not run yet (the
// input pump calls this each time it takes input).
void serve_session_end();

}  // namespace plat
