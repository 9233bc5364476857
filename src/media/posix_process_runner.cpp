/*
 * Finds programs by bare name and runs them as child processes with their standard streams on
 * /dev/null. FindProgram gives a full path, Start spawns it and hands back an object that owns the
 * child's pid. That object collects the exit status once, through Reap, and keeps it, because a
 * pid must not be waited for or signalled after it has been reaped.
 */
#include "media/posix_process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tle {
namespace {

// Folds a raw wait status into one number the way shells do: an exit gives its own code, a death
// by signal 128 plus the signal, so SIGKILL (9) gives 137.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return 255;
}

class PosixProcess final : public RunningProcess {
public:
    explicit PosixProcess(pid_t pid) : m_pid(pid) {}
    ~PosixProcess() override {
        // The program may go on (a cut started for the user); it is reaped when it ends.
        if (!m_status) {
            // The pid is captured by value because this object is gone while the detached thread
            // still waits.
            std::thread([pid = m_pid] {
                int raw = 0;
                while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }

    // Polls every 5 ms. The child is checked before the clock, so a wait of 0 ms still notices one
    // that has ended. On a timeout the child keeps running.
    std::optional<int> WaitFor(int ms) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Reap(WNOHANG)) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_status;
    }

    void Kill() override {
        // A reaped pid may already belong to another process, so it must not be signalled.
        if (m_status) return;
        ::kill(m_pid, SIGKILL);
        // Blocks until the killed child is collected, which leaves no zombie and sets m_status.
        Reap(0);
    }

private:
    bool Reap(int options) {
        if (m_status) return true;
        int raw = 0;
        pid_t r;
        do {
            r = waitpid(m_pid, &raw, options);
        } while (r < 0 && errno == EINTR);
        // With WNOHANG, 0 means the child is still running, and the status stays empty.
        if (r == m_pid) m_status = StatusOf(raw);
        if (r < 0) m_status = 255;  // not our child any more: nothing to wait for
        return m_status.has_value();
    }

    pid_t m_pid;
    std::optional<int> m_status;
};

std::string OwnFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool IsExecutableFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

PosixProcessRunner::PosixProcessRunner() : m_programDir(OwnFolder()) {
    const char* path = std::getenv("PATH");
    m_path = path ? path : "";
}

PosixProcessRunner::PosixProcessRunner(std::string programDir, std::string pathValue)
    : m_programDir(std::move(programDir)), m_path(std::move(pathValue)) {}

std::string PosixProcessRunner::FindProgram(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    if (!m_programDir.empty() && IsExecutableFile(std::filesystem::path(m_programDir) / name)) {
        return (std::filesystem::path(m_programDir) / name).string();
    }
    size_t begin = 0;
    // With "/a:/b" (size 5) begin goes 0, 3, then 6, which ends the loop; the last entry has no
    // colon after it.
    while (begin <= m_path.size()) {
        size_t end = m_path.find(':', begin);
        if (end == std::string::npos) end = m_path.size();
        const std::string dir = m_path.substr(begin, end - begin);
        // An empty entry means the current folder, which a desktop program must not search.
        if (!dir.empty() && dir.front() == '/' && IsExecutableFile(std::filesystem::path(dir) / name)) {
            return (std::filesystem::path(dir) / name).string();
        }
        begin = end + 1;
    }
    return {};
}

std::unique_ptr<RunningProcess> PosixProcessRunner::Start(const std::string& program,
                                                          const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv only borrows the strings' characters, so program and args must stay alive until
    // posix_spawn returns.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) return nullptr;
    return std::make_unique<PosixProcess>(pid);
}

}  // namespace tle
