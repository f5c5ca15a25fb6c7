#pragma once

#include <fstream>
#include <string>

namespace quillvane::bench {

// A process's memory as /proc/<pid>/status reports it, in kB: resident now
// (VmRSS = RssAnon + RssFile + RssShmem) and its peak (VmHWM).
struct ProcessMemory
{
    long rss = 0;
    long peak = 0;
    long anonymous = 0;
    long fileBacked = 0;

    // `pid` "self" for this process. Zeros when the process is gone.
    static ProcessMemory of(const std::string& pid)
    {
        ProcessMemory memory;
        std::ifstream status("/proc/" + pid + "/status");
        for (std::string line; std::getline(status, line);) {
            const auto field = [&](const char* name, long& into) {
                if (line.rfind(name, 0) == 0) {
                    into = std::stol(line.substr(std::char_traits<char>::length(name)));
                }
            };
            field("VmRSS:", memory.rss);
            field("VmHWM:", memory.peak);
            field("RssAnon:", memory.anonymous);
            field("RssFile:", memory.fileBacked);
        }
        return memory;
    }
};

} // namespace quillvane::bench
