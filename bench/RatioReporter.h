// Keeps the times of the runs, to print our case as a ratio to its reference
// from the same run.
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
        for (const Run& run : runs)
            times[run.benchmark_name()]
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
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
