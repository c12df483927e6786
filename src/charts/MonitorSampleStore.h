#pragma once
// The samples of one monitor trace, numbered from 0 since the trace was last
// cleared, and a min/max summary of their values at several resolutions.
//
// Samples live in pages of 4096 numbers. A page keeps each value as it is,
// each time as a 32-bit whole number of a decimal step (a run measures whole
// milliseconds), the elapsed seconds only where they differ from the time, and
// the sample counter and trace length only where they do not simply count up
// (or stay put once the trace is full). Whatever does not fit that shape is
// kept as it is for the rest of its page, so every field reads back exactly as
// it was appended.
//
// The summary holds the lowest and highest value of every aligned run of 16,
// 256, 4096, ... numbers; it grows with each sample, so that the lowest and
// highest value of any span costs a few dozen steps however long the span.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace ivra {

struct MonitorSample;

class MonitorSampleStore {
public:
    struct Range {
        double low = 0.0;
        double high = 0.0;
    };

    long long first() const { return m_first; } // number of the oldest sample
    long long end() const { return m_end; }     // one past the newest
    long long size() const { return m_end - m_first; }
    bool empty() const { return m_end == m_first; }

    // Appends a sample under number end().
    void push(const MonitorSample& sample);
    // Drops the oldest sample.
    void popFront();
    void clear();

    double time(long long number) const { return page(number).time.at(offset(number)); }
    double value(long long number) const { return page(number).values[offset(number)]; }
    MonitorSample sample(long long number) const;

    // Lowest and highest value of the samples [from, to) (first() <= from < to
    // <= end()); NaN values are left out (the range is empty when all are NaN).
    Range range(long long from, long long to) const;
    // Asks the processor to fetch what range() and time() read around the
    // number, so that a walk through the samples need not wait for memory.
    void prefetch(long long number) const;

    // Lowest and highest value of the run of 16 numbers that holds the number
    // (the run may also have held samples dropped since), and where the run ends.
    Range run16(long long number, long long& runEnd) const;

private:
    static constexpr int kPageBits = 12;
    static constexpr int kPageSize = 1 << kPageBits;
    // Runs of 16, 256 and 4096 numbers are kept with their page, longer runs
    // (16^4 .. 16^6) beside the pages.
    static constexpr int kPageLevels = 3;
    static constexpr int kLevels = 6;

    // Doubles as 32-bit codes k - base of a decimal step: k / 10^digits (or
    // k * 10^-digits, as some clocks compute it), for as long as every one
    // so far reads back exactly; after that, as they are.
    class DecimalColumn {
    public:
        // Empty, starting with the scheme; room for a page when reserve is set.
        void reset(int scheme, bool reserve);
        int scheme() const { return m_scheme; }
        void push(double x);
        double at(int i) const
        {
            if (m_raw) {
                return m_plain[static_cast<std::size_t>(i)];
            }
            return decode(m_scheme, m_base + m_codes[static_cast<std::size_t>(i)]);
        }

        void prefetch(int i) const
        {
            if (m_raw) {
                __builtin_prefetch(&m_plain[static_cast<std::size_t>(i)]);
            } else {
                __builtin_prefetch(&m_codes[static_cast<std::size_t>(i)]);
            }
        }

    private:
        static double decode(int scheme, long long k);
        static bool encode(int scheme, double x, long long& k);
        bool recode(int scheme, double x);
        bool m_raw = false;
        int m_scheme = 0; // digits * 2 + (1 for the product form)
        long long m_base = 0;
        std::vector<std::int32_t> m_codes;
        std::vector<double> m_plain;
    };

    // Whole numbers that follow base + i (up to a ceiling once they stop
    // growing), else as they are.
    class CountColumn {
    public:
        void reset();
        void push(int v, int i);
        int at(int i) const
        {
            if (m_listed) {
                return m_plain[static_cast<std::size_t>(i)];
            }
            const long long v = m_base + i;
            return static_cast<int>(m_capped && v > m_cap ? m_cap : v);
        }

    private:
        bool m_listed = false;
        long long m_base = 0;
        long long m_cap = 0;
        bool m_capped = false;
        std::vector<int> m_plain;
    };

    struct Page {
        DecimalColumn time;
        bool durationIsTime = true;
        DecimalColumn duration;
        std::vector<double> values;
        CountColumn index;
        CountColumn traceCount;
        std::array<Range, kPageSize / 16> runs16;
        std::array<Range, kPageSize / 256> runs256;
        Range run4096;
        void reset(int timeScheme);
    };
    // Runs of one longer level, oldest first.
    struct Runs {
        std::vector<Range> list;
        std::size_t head = 0; // list[head] is the run numbered `first`
        long long first = 0;
    };

    const Page& page(long long number) const
    {
        return m_pages[static_cast<std::size_t>((number >> kPageBits) - m_firstPage)];
    }
    static int offset(long long number) { return static_cast<int>(number & (kPageSize - 1)); }
    // The run of the level (0: 16 numbers, 1: 256, ...) that holds the
    // number; except at the level of 4096, the runs after it follow it in
    // memory up to the end of the run of the level above.
    const Range* runAt(int level, long long number) const;

    std::deque<Page> m_pages;
    long long m_firstPage = 0;
    Page m_spare; // the page dropped last, reused for the next one
    bool m_hasSpare = false;
    std::array<Runs, kLevels - kPageLevels> m_longRuns;
    long long m_first = 0;
    long long m_end = 0;
};

} // namespace ivra
