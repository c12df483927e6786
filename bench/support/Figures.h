#pragma once
// Runs the registered benchmarks and prints the figures scripts/bench reports:
// one line "IVRA_FIGURE name: value" per figure: a ratio of two benchmarks'
// real times per iteration measured in the same run, one benchmark's real time
// per iteration in milliseconds, or a plain value. A benchmark registered with
// repetitions counts with the median of its runs.

#include <string>
#include <vector>

namespace ivra::bench {

struct Ratio {
    std::string figure;    // e.g. "seqfile_load_save_vs_plain_io"
    std::string numerator; // benchmark name as registered (with arguments, e.g. "BM_Load/1024")
    std::string denominator;
};

struct Milliseconds {
    std::string figure;    // e.g. "seqfile_load_save_1024_ms"
    std::string benchmark; // benchmark name as registered
};

struct Value {
    std::string figure;
    double value = 0.0;
};

// Call from main(): initialises Google Benchmark with argc/argv, runs every
// benchmark, prints the figures. Extra values (computed by the program) may be
// added through addValue before or while the benchmarks run.
int runAndReport(int argc, char** argv, const std::vector<Ratio>& ratios, const std::vector<Milliseconds>& times = {});
void addValue(const std::string& figure, double value);
// Prints the values added so far, for a program that measures on its own
// and registers no benchmark.
int reportValues();

} // namespace ivra::bench
