#include "platform/statpkg/package_window.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/services/environment.h"
#include "platform/services/temp_files.h"

namespace plat {
namespace {

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// made: whether this call made the folder (it was not there).
bool PrivateFolder(const std::string& folder, bool make = true, bool* made = nullptr)
{
    if (made) *made = false;
    if (make) {
        if (::mkdir(folder.c_str(), 0700) == 0) {
            if (made) *made = true;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// A class name is one plain name inside the folder.
bool PlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connection to the window's socket; -1 when nobody listens there.
int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!SocketAddress(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The socket at path is one this user made.
bool OwnSocket(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// The folder's name, found as peer_window_folder says.
bool FolderName(std::string& folder)
{
    folder = env_value("SORVEX_PEER_DIR");
    if (folder.empty()) {
        const std::string runtime = env_value("XDG_RUNTIME_DIR");
        if (!runtime.empty() && runtime.front() == '/') {
            folder = runtime + "/sorvex-windows";
        } else {
            std::string temp;
            if (!temp_folder(temp)) return false;
            folder = temp + "/sorvex-windows-" + std::to_string(::getuid());
        }
    }
    return true;
}

// A window's socket in the folder; a look for a window (make false) makes no
// folder, so that a program that only looked leaves nothing behind.
std::string WindowPath(std::string_view class_name, bool make, bool* made = nullptr)
{
    std::string folder;
    if (!PlainName(class_name) || !FolderName(folder) || !PrivateFolder(folder, make, made)) return {};
    return folder + "/" + std::string(class_name);
}

}  // namespace

bool peer_window_folder(std::string& folder) { return FolderName(folder) && PrivateFolder(folder); }

PeerWindow find_peer_window(std::string_view class_name)
{
    const std::string path = WindowPath(class_name, false);
    if (path.empty() || !OwnSocket(path)) return {};
    Descriptor probe(Connect(path));
    if (probe.fd < 0) return {};
    return PeerWindow{path};
}

bool post_peer_message(const PeerWindow& window, std::uint32_t message, std::string_view block)
{
    if (!window || block.size() > kPeerBlockLimit || !OwnSocket(window.address)) return false;
    std::vector<char> packet(4 + block.size());
    for (int i = 0; i < 4; ++i) packet[i] = static_cast<char>((message >> (8 * i)) & 0xFF);
    if (!block.empty()) std::memcpy(packet.data() + 4, block.data(), block.size());
    Descriptor connection(Connect(window.address));
    if (connection.fd < 0) return false;
    const ssize_t sent = ::send(connection.fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(packet.size());
}

PeerWindowHost::~PeerWindowHost()
{
    if (socket_ >= 0) {
        ::close(socket_);
        ::unlink(address_.c_str());
        // The folder this window made goes with it, unless another window
        // lies there by now (removing a folder that is not empty fails).
        if (made_folder_) ::rmdir(address_.substr(0, address_.rfind('/')).c_str());
    }
}

bool PeerWindowHost::open(std::string_view class_name)
{
    if (socket_ >= 0) return false;
    bool made = false;
    const std::string path = WindowPath(class_name, true, &made);
    sockaddr_un address;
    if (path.empty() || !SocketAddress(path, address)) return false;
    if (find_peer_window(class_name)) return false;
    // A window left behind by a program that ended is taken over.
    if (OwnSocket(path)) ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    socket_ = fd;
    address_ = path;
    made_folder_ = made;
    return true;
}

PeerWindowHost::Wait PeerWindowHost::next(int timeout_ms, std::uint32_t& message, std::string& block)
{
    if (socket_ < 0) return Wait::failed;
    for (;;) {
        pollfd waiting{socket_, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, timeout_ms);
        if (ready == 0) return Wait::timeout;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Wait::failed;
        }
        Descriptor connection(::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.fd < 0) continue;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection.fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
            return Wait::refused;
        // A sender writes its packet at once; one that does not is dropped.
        pollfd data{connection.fd, POLLIN, 0};
        if (::poll(&data, 1, 1000) <= 0) continue;
        std::vector<char> packet(4 + kPeerBlockLimit + 1);
        const ssize_t got = ::recv(connection.fd, packet.data(), packet.size(), 0);
        if (got == 0) continue;  // a look for the window, nothing posted
        if (got < 4 || static_cast<std::size_t>(got) > 4 + kPeerBlockLimit) return Wait::refused;
        message = 0;
        for (int i = 0; i < 4; ++i)
            message |= static_cast<std::uint32_t>(static_cast<unsigned char>(packet[i])) << (8 * i);
        block.assign(packet.data() + 4, static_cast<std::size_t>(got) - 4);
        return Wait::message;
    }
}

}  // namespace plat
