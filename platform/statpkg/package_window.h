#pragma once
// The main window of another program, as the workbench reaches the
// statistics package: a program that "opens a window of class C" listens on
// a local socket named C in the user's private window folder, and posting a
// message to that window sends it one packet there. Only programs of the
// same user reach each other: the folder is the user's own (mode 0700), and
// the receiving side accepts a sender only when the system vouches that it
// runs as the same user.
//
// A packet is the message (32 bits, little-endian) followed by its block of
// bytes, at most kPeerBlockLimit of them. The receiver owns what it got; the
// sender keeps nothing.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

inline constexpr std::size_t kPeerBlockLimit = 65536;

// The folder that holds the windows of other programs: $SORVEX_PEER_DIR when
// set and not empty, else "sorvex-windows" in $XDG_RUNTIME_DIR, else
// "sorvex-windows-<uid>" in the temporary folder. Made when missing; false
// when it cannot be made, is not a folder owned by this user, or others may
// enter it.
bool peer_window_folder(std::string& folder);

// A window of another program; empty when none was found.
struct PeerWindow {
    std::string address;
    explicit operator bool() const { return !address.empty(); }
};

// The running window of that class, if a program of this user has one open
// (the folder is not made for a look).
PeerWindow find_peer_window(std::string_view class_name);

// Posts the message with its block to the window and returns without
// waiting for it to be handled. False when the window is gone or the block
// is too large.
bool post_peer_message(const PeerWindow& window, std::uint32_t message, std::string_view block);

// The receiving side: opens a window of the class, hands out the messages
// posted to it, and closes it (removing its name, and the folder when it
// made it and nothing else lies there) when it goes.
class PeerWindowHost {
public:
    PeerWindowHost() = default;
    ~PeerWindowHost();
    PeerWindowHost(const PeerWindowHost&) = delete;
    PeerWindowHost& operator=(const PeerWindowHost&) = delete;

    // False when the folder cannot be had, or a window of that class is
    // already open (another program holds it).
    bool open(std::string_view class_name);
    enum class Wait { message, timeout, refused, failed };
    // Waits up to timeout_ms for the next message. refused: a packet came
    // from another user or was not a message (nothing is handed out).
    Wait next(int timeout_ms, std::uint32_t& message, std::string& block);
    const std::string& address() const { return address_; }

private:
    int socket_ = -1;
    std::string address_;
    bool made_folder_ = false;  // the folder was made for this window: it goes when the window does
};

}  // namespace plat
