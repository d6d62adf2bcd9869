#pragma once
// A process a test starts, owned by an object: however the test ends (a
// failed assertion returns early, an exception), the destructor kills what
// is still running and waits for it, so that nothing a test started outlives
// its test program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    // Starts the program with the arguments; the variables are set (NAME=value) in the child only.
    // Its output goes to the log file when one is named, else nowhere.
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& variables = {},
                 const std::string& log = "")
    {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        for (const std::string& v : variables) ::putenv(const_cast<char*>(v.c_str()));
        const char* out = log.empty() ? "/dev/null" : log.c_str();
        if (!std::freopen(out, "w", stdout) || !std::freopen(out, "a", stderr)) ::_exit(126);
        ::execv(argv[0], argv.data());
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
