#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quillvane::bench {

// The console table, plus each benchmark's real and CPU time kept by name,
// so the program can print ratios between benchmarks of the same run after
// it. CPU time is the steadier figure on a machine that is busy with other
// work.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the median stands for the run.
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
                cpuTimes[name] = run.GetAdjustedCPUTime();
            }
        }
        for (const auto& [name, time] : medians)
            times[name] = time;
        for (const auto& [name, time] : cpuMedians)
            cpuTimes[name] = time;
        ConsoleReporter::ReportRuns(runs);
    }

    // After the table: every benchmark's real and CPU time as a ratio to
    // those of `base`, under a heading that names the target.
    void printRatios(const std::string& base, const std::string& target) const
    {
        const auto real = times.find(base);
        const auto cpu = cpuTimes.find(base);
        if (real == times.end() || cpu == cpuTimes.end())
            return;
        std::printf("\nRatios to %s (target: %s):\n  %-26s %6s %6s\n", base.c_str(), target.c_str(), "", "real",
            "CPU");
        for (const auto& [name, time] : times)
            std::printf("  %-26s %6.2f %6.2f\n", name.c_str(), time / real->second, cpuTimes.at(name) / cpu->second);
    }

    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;

private:
    std::map<std::string, double> medians;
    std::map<std::string, double> cpuMedians;
};

} // namespace quillvane::bench
