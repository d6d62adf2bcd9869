#include "platform/services/session_end.h"

#include <csignal>

namespace plat {
namespace {

volatile std::sig_atomic_t gEndAsked = 0;
void (*gEndHandler)() = nullptr;
bool gEndServed = false;

extern "C" void NoteSessionEnd(int) { gEndAsked = 1; }

}  // namespace

void on_session_end(void (*handler)())
{
    gEndHandler = handler;
    gEndServed = false;
    gEndAsked = 0;
    struct sigaction action {};
    action.sa_handler = NoteSessionEnd;
    sigemptyset(&action.sa_mask);
    // no SA_RESTART: a wait for input ends at once, so the pump sees the request
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
}

void serve_session_end()
{
    if (!gEndAsked || gEndServed || !gEndHandler) return;
    gEndServed = true;
    gEndHandler();
}

}  // namespace plat
