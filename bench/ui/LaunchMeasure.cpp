/*
 * Starts a program with posix_spawn, waits for its first-frame probe to write a time into a file,
 * then takes the program's memory and ends it. spawn builds the environment and argv arrays that
 * posix_spawn takes. launchToLockScreen removes any stale frame file and points the probe at it.
 * It times from just before the spawn and polls the file every millisecond. Both sides read
 * CLOCK_MONOTONIC, so their values can be subtracted directly.
 */
#include "LaunchMeasure.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace quillvane::bench {

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 500 ns give 2,000,000,500.
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
            const std::filesystem::path& log)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        // An inherited variable whose name, the text before the first '=', is being overridden is
        // skipped, so each name appears once.
        if (!environment.count(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : environment) {
        variables.push_back(name + "=" + value);
    }
    // envp and argv point into the strings in variables and copies, which must outlive the
    // posix_spawn call; each array ends with a null pointer.
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The log is opened as the child's stdout first, then stderr is duplicated onto it, so both
    // streams land in the same file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the command's first element must be a path to the
    // binary.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    return pid;
}

int finish(pid_t pid, bool terminate)
{
    if (terminate) {
        kill(pid, SIGTERM);
    }
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// The probe's line, once it is complete.
std::optional<std::int64_t> readFrameTime(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    // Hitting end of file during getline means the line has no newline yet, so the probe may still
    // be writing it.
    if (!std::getline(in, line) || in.eof()) {
        return std::nullopt; // absent, or the newline not written yet
    }
    return std::stoll(line);
}

} // namespace

LaunchFigures launchToLockScreen(const std::vector<std::string>& command, std::map<std::string, std::string> environment,
                                 const std::filesystem::path& frameFile, const std::filesystem::path& log,
                                 std::chrono::milliseconds settle)
{
    // Removing the old file keeps a previous launch's frame time from being read.
    std::filesystem::remove(frameFile);
    environment["QUILLVANE_FIRST_FRAME_FILE"] = frameFile.string();
    const std::int64_t start = monotonicNanoseconds();
    const pid_t pid = spawn(command, environment, log);
    const std::string& binary = command.front();

    std::optional<std::int64_t> frame;
    while (!(frame = readFrameTime(frameFile))) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            throw std::runtime_error(binary + " ended before its first frame (see " + log.string() + ")");
        }
        // 30 s expressed in nanoseconds.
        if (monotonicNanoseconds() - start > 30'000'000'000) {
            finish(pid, true);
            throw std::runtime_error(binary + " showed no frame within 30 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(settle);
    LaunchFigures figures;
    // Nanoseconds to milliseconds: 250,000,000 ns gives 250 ms.
    figures.toFirstFrameMs = double(*frame - start) / 1e6;
    figures.atLockScreen = ProcessMemory::of(std::to_string(pid));
    finish(pid, true);
    return figures;
}

} // namespace quillvane::bench
