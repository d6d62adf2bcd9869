/*
 * Owns the X11 CLIPBOARD selection through a private connection and a window that is never mapped.
 * Offering text or data stores the bytes in the one Holder and then claims the selection. The X
 * server keeps no copy of the content, so other programs get it only while serve is called: it
 * passes each request to reply, which has answer write the bytes into the requestor's property and
 * then notifies the requestor. Losing the selection clears the owned flag but leaves the offered
 * bytes in place.
 */
#include "platform/services/clipboard_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>

namespace plat::x11_clipboard {

namespace {

struct Holder {
    Display* display = nullptr;
    ::Window window = 0;
    Atom clipboard = 0, targets = 0, timestamp = 0, utf8 = 0, text = 0, text_plain = 0, stamp_property = 0;
    std::string text_offered;
    std::map<Atom, std::vector<unsigned char>> data;  // by target
    bool owned = false;
    // The server time of the latest claim, which is also the answer to a TIMESTAMP request.
    Time owned_since = CurrentTime;
};

Holder& holder()
{
    static Holder h;
    return h;
}

Atom atom(const char* name) { return XInternAtom(holder().display, name, False); }

// A server time for taking the selection (a property change on our own
// window reports one), as other programs compare owners by it.
Time server_time()
{
    Holder& h = holder();
    // Appending zero bytes leaves the property's content alone but still makes the server send a
    // PropertyNotify carrying its time.
    XChangeProperty(h.display, h.window, h.stamp_property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    // This waits for a property event of this window only, so selection requests already queued
    // stay there for serve. It relies on the event mask chosen in start.
    XWindowEvent(h.display, h.window, PropertyChangeMask, &e);
    return e.xproperty.time;
}

bool take()
{
    Holder& h = holder();
    if (!h.display) return false;
    h.owned_since = server_time();
    XSetSelectionOwner(h.display, h.clipboard, h.window, h.owned_since);
    // XSetSelectionOwner reports no result, and the server ignores a claim older than the current
    // owner's, so the owner is read back to learn whether the claim held.
    h.owned = XGetSelectionOwner(h.display, h.clipboard) == h.window;
    XFlush(h.display);
    return h.owned;
}

bool is_text_target(Atom t)
{
    const Holder& h = holder();
    return t == h.utf8 || t == h.text || t == h.text_plain;
}

// Writes the answer into the requestor's property: the property, or None when
// the target is not on offer or too large for one request.
Atom answer(const XSelectionRequestEvent& r)
{
    Holder& h = holder();
    const Atom property = r.property == None ? r.target : r.property;  // from obsolete clients
    // Request sizes are counted in units of 4 bytes, and the extended size is 0 when the server
    // does not support it. 256 bytes are kept back for the request itself: a maximum of 65535
    // units gives 262140 - 256 = 261884 bytes.
    const long limit =
        (XExtendedMaxRequestSize(h.display) ? XExtendedMaxRequestSize(h.display) : XMaxRequestSize(h.display)) * 4 -
        256;
    if (r.target == h.targets) {
        // Only forms that can be had now are listed, so a requestor can choose among them. Xlib
        // takes items of format 32 as an array of longs, which Atom matches, and counts items
        // rather than bytes.
        std::vector<Atom> list{h.targets, h.timestamp};
        if (!h.text_offered.empty()) list.insert(list.end(), {h.utf8, h.text_plain, h.text});
        for (const auto& [type, bytes] : h.data) list.push_back(type);
        XChangeProperty(h.display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
        return property;
    }
    if (r.target == h.timestamp) {
        // Format 32 data must be passed as a long, even where a long has 64 bits.
        long t = long(h.owned_since);
        XChangeProperty(h.display, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&t), 1);
        return property;
    }
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    Atom type = r.target;
    if (is_text_target(r.target) && !h.text_offered.empty()) {
        bytes = reinterpret_cast<const unsigned char*>(h.text_offered.data());
        size = h.text_offered.size();
        // TEXT leaves the encoding to the owner, so the reply names UTF8_STRING as the type
        // actually sent.
        if (r.target == h.text) type = h.utf8;
    } else if (auto it = h.data.find(r.target); it != h.data.end()) {
        bytes = it->second.data();
        size = it->second.size();
    }
    if (!bytes || long(size) > limit) return None;
    XChangeProperty(h.display, r.requestor, property, type, 8, PropModeReplace, bytes, int(size));
    return property;
}

void reply(const XSelectionRequestEvent& r)
{
    Holder& h = holder();
    XEvent e{};
    e.xselection.type = SelectionNotify;
    e.xselection.display = h.display;
    e.xselection.requestor = r.requestor;
    e.xselection.selection = r.selection;
    e.xselection.target = r.target;
    e.xselection.time = r.time;
    // A refused request is answered too, with None as its property, since the requestor would
    // otherwise be left waiting. That covers another selection and a request that arrives after
    // the clipboard was lost.
    e.xselection.property = r.selection == h.clipboard && h.owned ? answer(r) : None;
    XSendEvent(h.display, r.requestor, False, NoEventMask, &e);
}

}  // namespace

bool start()
{
    Holder& h = holder();
    if (h.display) return true;
    h.display = XOpenDisplay(nullptr);
    if (!h.display) return false;
    h.window = XCreateSimpleWindow(h.display, DefaultRootWindow(h.display), 0, 0, 1, 1, 0, 0, 0);
    // Must be selected before the first claim, because server_time waits for a property event.
    // Selection events arrive without any mask.
    XSelectInput(h.display, h.window, PropertyChangeMask);
    h.clipboard = atom("CLIPBOARD");
    h.targets = atom("TARGETS");
    h.timestamp = atom("TIMESTAMP");
    h.utf8 = atom("UTF8_STRING");
    h.text = atom("TEXT");
    h.text_plain = atom("text/plain;charset=utf-8");
    h.stamp_property = atom("SORVEX_CLIPBOARD_TIME");
    return true;
}

void stop()
{
    Holder& h = holder();
    if (h.display) {
        XDestroyWindow(h.display, h.window);
        XCloseDisplay(h.display);
    }
    // A fresh Holder drops the atoms and the offered bytes along with the connection, so start can
    // connect anew.
    h = Holder{};
}

bool started() { return holder().display != nullptr; }

bool offer_text(const std::string& utf8)
{
    holder().text_offered = utf8;
    return take();
}

bool offer_data(const std::string& type, std::vector<unsigned char> bytes)
{
    Holder& h = holder();
    // Checked before anything else because atom needs the connection.
    if (!h.display) return false;
    if (bytes.empty()) h.data.erase(atom(type.c_str()));
    else h.data[atom(type.c_str())] = std::move(bytes);
    // Withdrawing a form claims the selection as well, so emptying the clipboard takes it from
    // another program too.
    return take();
}

bool owned() { return holder().owned; }

const std::string& offered_text() { return holder().text_offered; }

void serve()
{
    Holder& h = holder();
    if (!h.display) return;
    while (XPending(h.display)) {
        XEvent e;
        XNextEvent(h.display, &e);
        // Events of other kinds are read and dropped.
        if (e.type == SelectionRequest) reply(e.xselectionrequest);
        else if (e.type == SelectionClear && e.xselectionclear.selection == h.clipboard) h.owned = false;
    }
    XFlush(h.display);
}

}  // namespace plat::x11_clipboard
