/*
 * Starts other programs through posix_spawnp and collects them when they end. start_program has
 * SpawnSetup prepare the child's folder, descriptors and signals, then either hands the process id
 * to the caller or puts it in g_unwatched, which later starts go through first. open_document does
 * both: it watches xdg-open for a while itself and then leaves it to that list. A process id must
 * have one owner only, since the system may reuse the number once the program is collected.
 */
#include "platform/services/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

extern char** environ;

namespace plat {
namespace {

// Started programs that nobody waits for; collected so they leave no zombies.
std::vector<pid_t> g_unwatched;

void collect_finished()
{
    std::erase_if(g_unwatched, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;  // ended, or not ours any more
    });
}

int exit_code(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program ended by SIGTERM (15) gives 143, as a shell reports it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

class SpawnSetup {
public:
    SpawnSetup()
    {
        ok_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        // The call stands before ok_ so that it runs even when the first one failed: the
        // destructor destroys both objects.
        ok_ = ::posix_spawnattr_init(&attributes_) == 0 && ok_;
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool prepare(const ProgramStart& how)
    {
        if (!ok_) return false;
        if (!how.folder.empty() && ::posix_spawn_file_actions_addchdir_np(&actions_, how.folder.c_str()) != 0)
            return false;
        // The child carries these actions out in the order added: the copies to 1 and 2 must come
        // before everything from 3 up is closed, or the given descriptors would be gone. With both
        // set, an error_fd of 1 means the new output.
        if (how.output_fd >= 0 && ::posix_spawn_file_actions_adddup2(&actions_, how.output_fd, 1) != 0) return false;
        if (how.error_fd >= 0 && ::posix_spawn_file_actions_adddup2(&actions_, how.error_fd, 2) != 0) return false;
        if (::posix_spawn_file_actions_addclosefrom_np(&actions_, 3) != 0) return false;
        // The program starts with no blocked signals and default handlers,
        // whatever this process has set for itself.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        return ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
               ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

}  // namespace

bool start_program(const std::vector<std::string>& argv, const ProgramStart& how, pid_t* pid)
{
    collect_finished();
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        // c_str() would silently cut the argument at the NUL.
        if (arg.find('\0') != std::string::npos) return false;
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.prepare(how)) return false;
    pid_t child = 0;
    // posix_spawnp reports a program that cannot be executed as an error.
    if (::posix_spawnp(&child, args[0], setup.actions(), setup.attributes(), args.data(), environ) != 0) return false;
    if (pid) *pid = child;
    else g_unwatched.push_back(child);
    return true;
}

bool wait_program(pid_t pid, int& exit_status)
{
    // Set first, so that a failed wait leaves -1 and not an old value.
    exit_status = -1;
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got != pid) return false;
    exit_status = exit_code(status);
    return true;
}

bool open_document(std::string_view target)
{
    if (target.empty()) return false;
    std::string name(target);
    if (name.front() == '-') name.insert(0, "./");
    pid_t pid = 0;
    if (!start_program({"xdg-open", name}, {}, &pid)) return false;
    // xdg-open says at once when there is no program for the document; some
    // desktops keep it running while the program opens, which counts as done.
    constexpr int kPolls = 150;
    // Each pause is 10 ms, so 150 polls watch for about 1.5 seconds.
    const timespec pause{0, 10'000'000};
    for (int i = 0; i < kPolls; ++i) {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return exit_code(status) == 0;
        // Neither ended nor merely interrupted: the process cannot be waited for, so its result
        // stays unknown.
        if (got < 0 && errno != EINTR) return false;
        ::nanosleep(&pause, nullptr);
    }
    g_unwatched.push_back(pid);
    return true;
}

}  // namespace plat
