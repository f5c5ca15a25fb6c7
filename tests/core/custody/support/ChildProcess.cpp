/*
 * Starts a program as a child with a chosen argv, environment, stdin text and log file, then
 * tracks and ends it by pid. The constructor resolves the path with findProgram and forks.
 * isRunning and wait reap the child and cache its decoded status in m_status, which lets stop and
 * the destructor skip a child that is already gone. runCommand wraps the whole cycle for a command
 * run to completion.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quillvane::testing {

namespace {

// Folds a waitpid status into one number: the exit code for a normal exit, 128 plus the signal for
// a killed child (SIGTERM, 15, gives 143), and -1 otherwise.
int decodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::string findProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry stands for the current directory, as in a shell search.
        const auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    for (const char* dir2 : {"/usr/sbin", "/sbin"}) {
        const auto candidate = std::filesystem::path(dir2) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error("program not found: " + program);
}

ChildProcess::ChildProcess(Options options)
{
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed (GLib may run threads here).
    const std::string program = findProgram(options.argv.at(0));
    std::vector<char*> argv;
    for (auto& arg : options.argv)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The map keeps one value per name, the last one in environ, and yields entries sorted by
    // name; entries without '=' are dropped.
    std::map<std::string, std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            environment[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Removals come before additions, so a name both unset and set ends with the new value.
    for (const auto& name : options.unsetEnv)
        environment.erase(name);
    for (const auto& [name, value] : options.env)
        environment[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : environment)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string log = options.logFile.empty() ? std::string("/dev/null") : options.logFile.string();
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0)
        throw std::runtime_error("cannot open log " + log + ": " + std::strerror(errno));
    int stdinPipe[2] = {-1, -1};
    if (options.stdinText && ::pipe2(stdinPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before fork so the child can tell whether the parent died before PR_SET_PDEATHSIG took
    // effect; it then exits with 127 instead of running orphaned.
    const pid_t parent = ::getpid();

    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(options.stdinText ? stdinPipe[0] : devNull, STDIN_FILENO);
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(logFd);
    ::close(devNull);
    // Closing the write end after the text gives the child end of file; writing stops at the first
    // failed write, and the constructor blocks until the pipe or the child has taken the rest.
    if (options.stdinText) {
        ::close(stdinPipe[0]);
        const std::string& text = *options.stdinText;
        std::size_t written = 0;
        while (written < text.size()) {
            const auto n = ::write(stdinPipe[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        ::close(stdinPipe[1]);
    }
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::isRunning()
{
    if (m_status || m_pid <= 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        m_status = decodeStatus(status);
        return false;
    }
    // waitpid returns 0 while the child runs; -1, such as for a pid already reaped elsewhere, also
    // counts as not running.
    return r == 0;
}

int ChildProcess::wait()
{
    if (m_status)
        return *m_status;
    int status = 0;
    // Interrupted waits are retried; any other error returns -1 without caching, so a later call
    // tries again.
    while (::waitpid(m_pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    m_status = decodeStatus(status);
    return *m_status;
}

void ChildProcess::stop() noexcept
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGTERM);
    using namespace std::chrono;
    // The child gets 5 seconds after SIGTERM, checked every 10 ms, before SIGKILL; wait then reaps
    // it.
    const auto deadline = steady_clock::now() + seconds(5);
    while (steady_clock::now() < deadline) {
        if (!isRunning())
            return;
        std::this_thread::sleep_for(milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    wait();
}

int runCommand(const std::vector<std::string>& argv, const std::filesystem::path& logFile)
{
    ChildProcess child({argv, {}, {}, std::nullopt, logFile});
    return child.wait();
}

} // namespace quillvane::testing
