#pragma once
// A process a test starts, owned by an object: however the test ends (a
// failed assertion returns early, an exception), the destructor kills what
// is still running and waits for it, so that nothing a test started outlives
// its test program. What a test waits for from its child (its word, its
// end) it waits for under a HangCap.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/hang_cap.h"

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts the program with the arguments; the variables are set (NAME=value)
    // or removed (NAME alone) in the child only. Its output goes to the log
    // file when one is named, else nowhere.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& variables = {},
                 const std::string& log = "")
    {
        // Everything the child needs is made before the fork: between fork
        // and exec a process of several threads may only make system calls.
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        for (const std::string& v : variables) {
            const std::string name = v.substr(0, v.find('='));
            std::erase_if(environment,
                          [&name](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
            if (v.find('=') != std::string::npos) environment.push_back(v);
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const std::string out = log.empty() ? "/dev/null" : log;
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)), endSignal_(other.endSignal_) {}
    ChildProcess& operator=(ChildProcess&& other) noexcept
    {
        if (this != &other) {
            End();
            pid_ = std::exchange(other.pid_, -1);
            endSignal_ = other.endSignal_;
        }
        return *this;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { End(); }

    pid_t pid() const { return pid_; }
    // The signal the owner ends the process with (SIGKILL unless set): a
    // program that cleans up on SIGTERM is asked to end that way.
    void EndWith(int signal) { endSignal_ = signal; }
    bool started() const { return pid_ > 0; }
    // Whether it has ended; its wait status then in status.
    bool Ended(int* status = nullptr)
    {
        if (pid_ <= 0) return true;
        int s = 0;
        if (::waitpid(pid_, &s, WNOHANG) != pid_) return false;
        pid_ = -1;
        if (status) *status = s;
        return true;
    }
    // Sends the signal and waits for the end; the wait status.
    int KillAndWait(int signal)
    {
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        return Wait();
    }
    // Waits for the end; the wait status.
    int Wait()
    {
        if (pid_ <= 0) return -1;
        int s = 0;
        ::waitpid(pid_, &s, 0);
        pid_ = -1;
        return s;
    }

private:
    void End()
    {
        if (pid_ > 0) KillAndWait(endSignal_);
    }
    pid_t pid_ = -1;
    int endSignal_ = SIGKILL;
};

// This test program, started again with only the tests of the filter.
inline ChildProcess StartThisTestProgram(const std::string& filter, const std::vector<std::string>& variables,
                                         const std::string& log = "")
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return ChildProcess({self, "--gtest_filter=" + filter}, variables, log);
}
