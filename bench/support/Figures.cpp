/*
 * Collects benchmark times through a reporter that still prints to the console, then prints each
 * figure as a ratio of two times, a single time in milliseconds, or a plain value. Values from
 * addValue pile up in one function-local vector for the whole process. runAndReport prints them
 * last, through reportValues.
 */
#include "support/Figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>

namespace ivra::bench {
namespace {

std::vector<Value>& values()
{
    // A function-local static exists on first use, so values added before the benchmarks start are
    // kept and printed at the end.
    static std::vector<Value> v;
    return v;
}

// Real time per iteration in milliseconds, whatever unit the benchmark reports in.
double milliseconds(const benchmark::BenchmarkReporter::Run& r)
{
    // For a nanosecond benchmark the multiplier is 1e9, so 2500 ns gives 2500 * 1e3 / 1e9 = 0.0025
    // ms.
    return r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
}

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Once a median for a name is stored, later single runs of that name cannot overwrite
            // it. Until then, each single run replaces the one before.
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration && !m_medians.count(r.benchmark_name())) {
                m_times[r.benchmark_name()] = milliseconds(r);
            }
            // A benchmark run with repetitions counts with the median of its runs.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                m_times[r.run_name.str()] = milliseconds(r);
                m_medians.insert(r.run_name.str());
            }
        }
        // Pass the runs on so the usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times; // milliseconds
    std::set<std::string> m_medians;
};

} // namespace

void addValue(const std::string& figure, double value)
{
    values().push_back({figure, value});
}

int runAndReport(int argc, char** argv, const std::vector<Ratio>& ratios, const std::vector<Milliseconds>& times)
{
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (const Ratio& ratio : ratios) {
        const auto n = collector.m_times.find(ratio.numerator);
        const auto d = collector.m_times.find(ratio.denominator);
        // A zero or negative denominator is reported as missing rather than divided by.
        if (n == collector.m_times.end() || d == collector.m_times.end() || d->second <= 0.0) {
            std::printf("IVRA_FIGURE %s: missing\n", ratio.figure.c_str());
            continue;
        }
        std::printf("IVRA_FIGURE %s: %.3f\n", ratio.figure.c_str(), n->second / d->second);
    }
    for (const Milliseconds& t : times) {
        const auto time = collector.m_times.find(t.benchmark);
        if (time == collector.m_times.end()) {
            std::printf("IVRA_FIGURE %s: missing\n", t.figure.c_str());
            continue;
        }
        std::printf("IVRA_FIGURE %s: %.3f\n", t.figure.c_str(), time->second);
    }
    // The exit status is reportValues' result, which is 0.
    return reportValues();
}

int reportValues()
{
    for (const Value& v : values()) {
        std::printf("IVRA_FIGURE %s: %.6g\n", v.figure.c_str(), v.value);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace ivra::bench
