// Keeps the times of the runs, to print our case as a ratio to its reference
// from the same run: the best repetition of each (with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true the
// cases take turns, so a busy moment of a shared machine spoils no ratio).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double seconds
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto [at, fresh] = times.emplace(run.benchmark_name(), seconds);
            if (!fresh && seconds < at->second)
                at->second = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio(const std::string& ours, const std::string& reference) const
    {
        const auto a = times.find(ours);
        const auto b = times.find(reference);
        if (a != times.end() && b != times.end())
            std::printf("%s / %s = %.2f\n", ours.c_str(), reference.c_str(), a->second / b->second);
    }
    std::map<std::string, double> times; // seconds
};
