#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillvane::testing {

// A service started by a test and stopped by its pid: SIGTERM, then SIGKILL
// if it lingers. The child also gets SIGTERM if the test process dies first,
// so a crashed test leaves nothing running.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> argv;               // argv[0] is found on PATH
        std::map<std::string, std::string> env;      // added to (or replacing) the test's environment
        std::vector<std::string> unsetEnv;           // removed from it
        std::optional<std::string> stdinText;        // written to the child's stdin, then closed
        std::filesystem::path logFile;               // stdout and stderr; /dev/null when empty
    };

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const noexcept { return m_pid; }
    // False once the child has exited (it is then reaped).
    bool isRunning();
    // Waits for the child to exit by itself; returns its exit status, or
    // 128 + signal.
    int wait();
    void stop() noexcept;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The absolute path of `program` on PATH; throws if there is none.
std::string findProgram(const std::string& program);

// Runs a command to completion and returns its exit status; output goes to
// `logFile` (or /dev/null).
int runCommand(const std::vector<std::string>& argv, const std::filesystem::path& logFile = {});

} // namespace quillvane::testing
