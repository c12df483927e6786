/*
 * Holds a growing, front-trimmable list of monitor samples numbered m_first to m_end, in pages of
 * kPageSize. Each page packs end times and durations as int32 offsets from a base in a decimal
 * scheme when that reproduces the doubles bit for bit, and falls back to plain doubles when it
 * does not. Index and trace count are kept as a base and a cap until a value breaks that pattern,
 * and values are plain doubles. push also keeps min/max ranges over aligned runs of 16, 256 and
 * 4096 samples per page, and longer runs across pages. range() combines these so a span's extremes
 * need few reads. popFront keeps the oldest page as a spare whose buffers the next page reuses.
 */
#include "charts/MonitorSampleStore.h"

#include "charts/MonitorTraceData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace ivra {

namespace {

// There are schemes 0 to 19. scheme / 2 picks the digit count, and the low bit picks between
// dividing by 10^d and multiplying by 10^-d. The two round differently, so one may reproduce a
// value the other cannot.
constexpr int kDigits = 10; // decimal steps 1 .. 10^-9
constexpr int kSchemes = 2 * kDigits;
constexpr double kPowers[kDigits] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr double kSteps[kDigits] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
constexpr double kInf = std::numeric_limits<double>::infinity();

bool sameBits(double a, double b)
{
    // Bit equality makes encode accept only exact round trips; -0.0 and 0.0 count as different.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool fitsCode(long long delta)
{
    return delta >= std::numeric_limits<std::int32_t>::min() && delta <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// ----- DecimalColumn

void MonitorSampleStore::DecimalColumn::reset(int scheme, bool reserve)
{
    m_raw = false;
    m_scheme = scheme;
    m_base = 0;
    m_codes.clear();
    if (reserve) {
        m_codes.reserve(kPageSize);
    } else {
        m_codes.shrink_to_fit();
    }
    m_plain.clear();
    m_plain.shrink_to_fit();
}

double MonitorSampleStore::DecimalColumn::decode(int scheme, long long k)
{
    const int digits = scheme / 2;
    // For example, scheme 5 has 2 digits and is odd, so it gives k * 0.01; scheme 4 gives k / 100.
    return (scheme & 1) != 0 ? static_cast<double>(k) * kSteps[digits] : static_cast<double>(k) / kPowers[digits];
}

bool MonitorSampleStore::DecimalColumn::encode(int scheme, double x, long long& k)
{
    if (!std::isfinite(x)) {
        return false;
    }
    const double scaled = x * kPowers[scheme / 2];
    // 4e15 is below 2^53, so every integer up to it is exact and llround loses nothing.
    if (!(std::fabs(scaled) < 4.0e15)) {
        return false;
    }
    k = std::llround(scaled);
    // For example, x = 1.5 in scheme 6 scales to 1500, and 1500 / 1000 gives back 1.5 with the
    // same bits, so it is accepted.
    return sameBits(decode(scheme, k), x);
}

// Codes every value so far and x in the scheme, or leaves the column as it is.
bool MonitorSampleStore::DecimalColumn::recode(int scheme, double x)
{
    long long base = 0;
    long long k = 0;
    // Every value is checked before anything is written, so a failure leaves codes, scheme and
    // base untouched. The new base is the first value's code.
    if (!encode(scheme, at(0), base) || !encode(scheme, x, k) || !fitsCode(k - base)) {
        return false;
    }
    for (std::size_t i = 1; i < m_codes.size(); ++i) {
        if (!encode(scheme, at(static_cast<int>(i)), k) || !fitsCode(k - base)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        encode(scheme, at(static_cast<int>(i)), k);
        m_codes[i] = static_cast<std::int32_t>(k - base); // at(i) has been read before the code changes
    }
    encode(scheme, x, k);
    // The scheme and base change only after the loop above, because at() decodes old codes with
    // them.
    m_scheme = scheme;
    m_base = base;
    m_codes.push_back(static_cast<std::int32_t>(k - base));
    return true;
}

void MonitorSampleStore::DecimalColumn::push(double x)
{
    if (m_raw) {
        m_plain.push_back(x);
        return;
    }
    long long k = 0;
    if (m_codes.empty()) {
        // The first value tries the scheme passed to reset, then 0 upward. The first scheme that
        // reproduces it becomes the page's scheme, with the value as base and code 0.
        for (int s = -1; s < kSchemes; ++s) {
            const int scheme = s < 0 ? m_scheme : s; // the page before's scheme first
            if (encode(scheme, x, k)) {
                m_scheme = scheme;
                m_base = k;
                m_codes.push_back(0);
                return;
            }
        }
    } else {
        if (encode(m_scheme, x, k) && fitsCode(k - m_base)) {
            m_codes.push_back(static_cast<std::int32_t>(k - m_base));
            return;
        }
        // Later schemes only: each is tried at most once per page.
        for (int scheme = m_scheme + 1; scheme < kSchemes; ++scheme) {
            if (recode(scheme, x)) {
                return;
            }
        }
    }
    // When no scheme fits, the column turns raw for the rest of the page. Every decoded value plus
    // x moves to m_plain, and the codes are freed.
    m_plain.reserve(kPageSize);
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        m_plain.push_back(at(static_cast<int>(i)));
    }
    m_plain.push_back(x);
    m_raw = true;
    m_codes.clear();
    m_codes.shrink_to_fit();
}

// ----- CountColumn

void MonitorSampleStore::CountColumn::reset()
{
    m_listed = false;
    m_base = 0;
    m_cap = 0;
    m_capped = false;
    m_plain.clear();
    m_plain.shrink_to_fit();
}

void MonitorSampleStore::CountColumn::push(int v, int i)
{
    if (m_listed) {
        m_plain.push_back(v);
        return;
    }
    // i is the sample's offset in the page, and the page's first value becomes the base.
    if (i == 0) {
        m_base = v;
        return;
    }
    // A value equal to what at(i) already yields for this offset needs nothing stored.
    if (v == at(i)) {
        return;
    }
    // The first repeat of the previous value fixes the cap, once per page. Any later mismatch
    // copies the implied values of offsets 0 to i-1 into a plain list, followed by v.
    if (!m_capped && v == at(i - 1)) {
        m_capped = true; // stopped growing: the trace is full
        m_cap = v;
        return;
    }
    m_plain.reserve(kPageSize);
    for (int j = 0; j < i; ++j) {
        m_plain.push_back(at(j));
    }
    m_plain.push_back(v);
    m_listed = true;
}

// ----- Pages and the summary

void MonitorSampleStore::Page::reset(int timeScheme)
{
    time.reset(timeScheme, true);
    // Durations start out as the end times themselves, so the duration column stays unreserved
    // until one differs.
    durationIsTime = true;
    duration.reset(timeScheme, false);
    values.clear();
    values.reserve(kPageSize);
    index.reset();
    traceCount.reset();
}

void MonitorSampleStore::push(const MonitorSample& sample)
{
    const long long number = m_end;
    const int i = offset(number);
    if (i == 0) {
        // A new page starts with the previous page's time scheme and reuses the spare page's
        // buffers when there is one.
        const int scheme = m_pages.empty() ? 0 : m_pages.back().time.scheme();
        if (m_pages.empty()) {
            m_firstPage = number >> kPageBits;
        }
        if (m_hasSpare) {
            m_pages.push_back(std::move(m_spare));
            m_hasSpare = false;
        } else {
            m_pages.emplace_back();
        }
        m_pages.back().reset(scheme);
    }
    Page& p = m_pages.back();
    p.time.push(sample.endTime);
    p.values.push_back(sample.value);
    // At the first duration that differs from its end time, the column starts and is backfilled
    // with the earlier times, since they were equal.
    if (p.durationIsTime && !sameBits(sample.duration, sample.endTime)) {
        p.durationIsTime = false;
        p.duration.reset(p.time.scheme(), true);
        for (int j = 0; j < i; ++j) {
            p.duration.push(p.time.at(j));
        }
    }
    if (!p.durationIsTime) {
        p.duration.push(sample.duration);
    }
    p.index.push(sample.index, i);
    p.traceCount.push(sample.traceCount, i);

    const double v = sample.value;
    // NaN gives the empty range (inf, -inf), so it never widens a min or max.
    const Range single = std::isnan(v) ? Range{kInf, -kInf} : Range{v, v};
    auto take = [&single](Range& r, bool starts) {
        if (starts) {
            r = single;
        } else {
            r.low = single.low < r.low ? single.low : r.low;
            r.high = single.high > r.high ? single.high : r.high;
        }
    };
    // A run that starts at this offset is overwritten rather than merged, which also discards a
    // recycled page's old ranges. For example, i = 35 merges into runs16[2] and runs256[0].
    take(p.runs16[static_cast<std::size_t>(i >> 4)], (i & 15) == 0);
    take(p.runs256[static_cast<std::size_t>(i >> 8)], (i & 255) == 0);
    take(p.run4096, i == 0);
    for (int level = kPageLevels; level < kLevels; ++level) {
        Runs& runs = m_longRuns[static_cast<std::size_t>(level - kPageLevels)];
        const long long run = number >> (4 * (level + 1));
        // Once popFront has dropped every run, the list restarts at this sample's run. A run
        // starts when it is one past the last run held.
        if (runs.head == runs.list.size()) {
            runs.list.clear();
            runs.head = 0;
            runs.first = run;
        }
        const bool starts = run - runs.first == static_cast<long long>(runs.list.size() - runs.head);
        if (starts) {
            runs.list.push_back(single);
        } else {
            take(runs.list.back(), false);
        }
    }
    ++m_end;
}

void MonitorSampleStore::popFront()
{
    if (empty()) {
        return;
    }
    ++m_first;
    // When m_first crosses a page boundary, the front page becomes the spare.
    if (offset(m_first) == 0) {
        m_spare = std::move(m_pages.front());
        m_hasSpare = true;
        m_pages.pop_front();
        ++m_firstPage;
    }
    for (int level = kPageLevels; level < kLevels; ++level) {
        Runs& runs = m_longRuns[static_cast<std::size_t>(level - kPageLevels)];
        const int shift = 4 * (level + 1);
        // Run r covers numbers r << shift up to ((r + 1) << shift) - 1, so it is dropped once
        // m_first reaches the next run.
        while (runs.head < runs.list.size() && ((runs.first + 1) << shift) <= m_first) {
            ++runs.head;
            ++runs.first;
        }
        // Dropped runs are erased in bulk, only when there are more than 64 and they make up over
        // half the list, so popFront stays cheap on average.
        if (runs.head > 64 && 2 * runs.head > runs.list.size()) {
            runs.list.erase(runs.list.begin(), runs.list.begin() + static_cast<std::ptrdiff_t>(runs.head));
            runs.head = 0;
        }
    }
}

void MonitorSampleStore::clear()
{
    m_pages.clear();
    m_spare = Page{};
    m_hasSpare = false;
    m_longRuns = {};
    m_firstPage = 0;
    m_first = 0;
    m_end = 0;
}

MonitorSample MonitorSampleStore::sample(long long number) const
{
    const Page& p = page(number);
    const int i = offset(number);
    MonitorSample s;
    s.endTime = p.time.at(i);
    s.value = p.values[static_cast<std::size_t>(i)];
    // Durations equal to end times are rebuilt from the time column.
    s.duration = p.durationIsTime ? s.endTime : p.duration.at(i);
    s.index = p.index.at(i);
    s.traceCount = p.traceCount.at(i);
    return s;
}

const MonitorSampleStore::Range* MonitorSampleStore::runAt(int level, long long number) const
{
    if (level < kPageLevels) {
        const Page& p = page(number);
        const int i = offset(number);
        return level == 0   ? &p.runs16[static_cast<std::size_t>(i >> 4)]
               : level == 1 ? &p.runs256[static_cast<std::size_t>(i >> 8)]
                            : &p.run4096;
    }
    const Runs& runs = m_longRuns[static_cast<std::size_t>(level - kPageLevels)];
    // The long-run list is indexed by the run number less runs.first, offset by the dropped head.
    return &runs.list[runs.head + static_cast<std::size_t>((number >> (4 * (level + 1))) - runs.first)];
}

// Single samples up to the first run of 16, then ever longer runs while they
// fit, then ever shorter ones, then single samples again: at most 15 steps
// of each length on each side.
MonitorSampleStore::Range MonitorSampleStore::range(long long from, long long to) const
{
    // An empty span returns (inf, -inf).
    Range r{kInf, -kInf};
    auto takeValues = [this, &r](long long n, long long stop) {
        if (n >= stop) {
            return;
        }
        const double* v = &page(n).values[static_cast<std::size_t>(offset(n))];
        for (const double* e = v + (stop - n); v != e; ++v) {
            r.low = *v < r.low ? *v : r.low;
            r.high = *v > r.high ? *v : r.high;
        }
    };
    auto takeRuns = [this, &r](int level, long long n, long long count) {
        for (long long k = 0; k < count;) {
            // Runs of 4096 lie one in each page; the others side by side.
            const long long together = level == kPageLevels - 1 ? 1 : count;
            const Range* e = runAt(level, n + (k << (4 * (level + 1))));
            for (const Range* end = e + together; e != end; ++e) {
                r.low = e->low < r.low ? e->low : r.low;
                r.high = e->high > r.high ? e->high : r.high;
            }
            k += together;
        }
    };
    // For example, from 5 to 300: values 5 to 15 are read, then 15 runs of 16 reach 256. A run of
    // 256 would not fit, so 2 runs of 16 reach 288, and values 288 to 299 finish the span.
    long long n = std::min(to, (from + 15) & ~15LL); // never past a page
    takeValues(from, n);
    int top = -1;
    for (int level = 0; level < kLevels; ++level) {
        const long long size = 1LL << (4 * (level + 1));
        if (to - n < size) {
            break;
        }
        top = level;
        long long count = (to - n) / size;
        if (level + 1 < kLevels) {
            const long long upper = size << 4;
            // count stops at the next boundary of the longer run, so the loop can move up a level
            // from there.
            count = std::min(count, (((n + upper - 1) & ~(upper - 1)) - n) / size);
        }
        takeRuns(level, n, count);
        n += count * size;
        if (level + 1 < kLevels && (n & ((size << 4) - 1)) != 0) {
            break; // the next longer run would not fit
        }
    }
    for (int level = top; level >= 0; --level) {
        const long long size = 1LL << (4 * (level + 1));
        const long long count = (to - n) / size;
        takeRuns(level, n, count);
        n += count * size;
    }
    for (long long stop = to; n < to; n = stop) {
        // stop is the next page start or to, so takeValues reads one page's contiguous array at a
        // time.
        stop = std::min(to, (n | (kPageSize - 1)) + 1);
        takeValues(n, stop);
    }
    return r;
}

void MonitorSampleStore::prefetch(long long number) const
{
    // A span that ends here reads up to 15 values and up to 15 runs of 16
    // before the number: 128 and 256 bytes.
    number = std::min(std::max(number, m_first + 16), m_end - 1);
    if (number < m_first + 16) {
        return;
    }
    for (const long long n : {number - 16, number}) {
        const Page& p = page(n);
        const std::size_t i = static_cast<std::size_t>(offset(n));
        p.time.prefetch(static_cast<int>(i));
        __builtin_prefetch(&p.values[i]);
        __builtin_prefetch(&p.values[i] + 8);
        __builtin_prefetch(&p.runs16[i >> 4]);
        __builtin_prefetch(&p.runs256[i >> 8]);
    }
    const Page& p = page(number);
    const std::size_t run = static_cast<std::size_t>(offset(number)) >> 4;
    // Up to four more runs of 16 are fetched, every fourth one back from this sample's run.
    for (std::size_t back = 4; back <= 16 && back <= run; back += 4) {
        __builtin_prefetch(&p.runs16[run - back]);
    }
}

MonitorSampleStore::Range MonitorSampleStore::run16(long long number, long long& runEnd) const
{
    // runEnd is the first number of the next run of 16, e.g. 48 for number 35.
    runEnd = ((number >> 4) + 1) << 4;
    return *runAt(0, number);
}

} // namespace ivra
