/*
 * Checks that MonitorSampleStore returns every field of every sample with the exact bits it was
 * given, across pushes and front drops that cross page boundaries. It also checks that range(from,
 * to) gives the lowest and highest value of a span with NaN left out. Positions are absolute:
 * popFront raises first(), push raises end(), and clear() resets both to 0. The Shape generators
 * feed samples of each kind the packing treats differently, and a std::vector kept alongside is
 * the reference.
 */
#include "charts/MonitorSampleStore.h"

#include "charts/MonitorTraceData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace ivra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Comparing bit patterns makes NaN equal to itself and tells −0.0 from 0.0, so only an exact round
// trip passes.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Samples of every shape the packing treats differently: times that fit a
// decimal step and those that do not, steps that change inside a page,
// elapsed seconds apart from the time, counters that do not count up.
struct Shape {
    const char* name;
    // Builds sample number i; the shared generator makes each shape's run repeat for a given seed.
    std::function<MonitorSample(long long, std::mt19937&)> make;
};

const Shape kShapes[] = {
    {"whole milliseconds, counters of a run",
     [](long long i, std::mt19937& r) {
         MonitorSample s;
         // Ticks of 100 ms plus 0..6 ms of jitter, kept in whole milliseconds.
         s.endTime = static_cast<double>(i * 100 + static_cast<long long>(r() % 7)) / 1000.0;
         s.value = std::round(std::sin(i * 0.01) * 5000.0) / 1000.0;
         s.duration = s.endTime;
         s.index = static_cast<int>(i + 1);
         // Counts up with i but stops at 7001.
         s.traceCount = static_cast<int>(std::min<long long>(i + 1, 7001));
         return s;
     }},
    {"product of a step, minutes apart from seconds",
     [](long long i, std::mt19937&) {
         MonitorSample s;
         s.endTime = static_cast<double>(i) * 0.01;
         s.value = static_cast<double>(i % 13) * 0.37;
         // Elapsed time is 60 times the end time, so it cannot be stored as a copy of the time.
         s.duration = s.endTime * 60.0;
         s.index = 0;
         s.traceCount = 5;
         return s;
     }},
    {"steps that get finer inside a page, then none fits",
     [](long long i, std::mt19937& r) {
         MonitorSample s;
         // The time's step changes at fixed points of a 4096-sample cycle: whole numbers, tenths,
         // thousandths, 1e-9, then random fractions.
         const long long k = i % 4096;
         s.endTime = k < 500    ? static_cast<double>(i)
                     : k < 900  ? static_cast<double>(i) / 10.0
                     : k < 2000 ? static_cast<double>(i) / 1000.0
                     : k < 3000 ? static_cast<double>(i) / 1e9
                                : static_cast<double>(i) + std::uniform_real_distribution<double>(0.0, 1.0)(r);
         s.value = std::uniform_real_distribution<double>(-1e6, 1e6)(r);
         s.duration = k < 1500 ? s.endTime : std::uniform_real_distribution<double>(0.0, 1e5)(r);
         s.index = static_cast<int>(r());
         s.traceCount = static_cast<int>(r() % 100);
         return s;
     }},
    {"jumps too long for a code, and odd numbers",
     [](long long i, std::mt19937&) {
         MonitorSample s;
         const double odd[] = {-0.0, kNaN, kInf, -kInf, 1e300, 5e-324, -123.456};
         // Every 97th sample, starting at i = 5, takes the next special number from the cycle in
         // odd.
         s.endTime = i % 97 == 5 ? odd[(i / 97) % 7] : static_cast<double>(i) * 1e7 + 0.001;
         s.value = i % 89 == 3 ? odd[(i / 89) % 7] : static_cast<double>(i % 1000) / 1000.0;
         s.duration = i % 101 == 7 ? odd[(i / 101) % 7] : s.endTime;
         // Every 50th index is negated, so indexes do not only count up.
         s.index = static_cast<int>(i % 50 == 0 ? -i : i);
         // Trace counts stay at INT_MAX or one or two below it.
         s.traceCount = std::numeric_limits<int>::max() - static_cast<int>(i % 3);
         return s;
     }},
};

void expectSameSample(const MonitorSample& got, const MonitorSample& want, const char* shape, long long n)
{
    EXPECT_TRUE(sameBits(got.endTime, want.endTime)) << shape << " #" << n << ": " << got.endTime;
    EXPECT_TRUE(sameBits(got.value, want.value)) << shape << " #" << n << ": " << got.value;
    EXPECT_TRUE(sameBits(got.duration, want.duration)) << shape << " #" << n << ": " << got.duration;
    EXPECT_EQ(got.index, want.index) << shape << " #" << n;
    EXPECT_EQ(got.traceCount, want.traceCount) << shape << " #" << n;
}

TEST(MonitorSampleStore, EveryFieldReadsBackAsAppendedAcrossPagesAndDrops)
{
    for (const Shape& shape : kShapes) {
        std::mt19937 random(11);
        std::vector<MonitorSample> made;
        MonitorSampleStore store;
        auto add = [&](int count) {
            for (int k = 0; k < count; ++k) {
                made.push_back(shape.make(static_cast<long long>(made.size()), random));
                store.push(made.back());
            }
        };
        // After 10000 pushes, 6000 pops and 5000 more pushes, the store holds positions 6000 to
        // 14999, and made[n] is sample n.
        add(10000);
        for (int k = 0; k < 6000; ++k) {
            store.popFront(); // past the end of two pages
        }
        add(5000);
        ASSERT_EQ(store.first(), 6000);
        ASSERT_EQ(store.end(), 15000);
        for (long long n = store.first(); n < store.end(); ++n) {
            const MonitorSample& want = made[static_cast<std::size_t>(n)];
            expectSameSample(store.sample(n), want, shape.name, n);
            ASSERT_TRUE(sameBits(store.time(n), want.endTime)) << shape.name << " #" << n;
            ASSERT_TRUE(sameBits(store.value(n), want.value)) << shape.name << " #" << n;
        }
        // Stops after the first broken shape rather than flooding the output.
        if (HasFailure()) {
            return;
        }

        // Lowest and highest value of any span, NaN left out.
        std::uniform_int_distribution<long long> at(store.first(), store.end() - 1);
        for (int q = 0; q < 300; ++q) {
            const long long a = at(random);
            const long long b = at(random);
            const long long from = std::min(a, b);
            // One query in three is a short span of 2 to 41 samples, clamped at end(). The rest
            // run from the lower random position to the higher one, inclusive.
            const long long to = q % 3 == 0 ? std::min(from + 1 + q % 40, store.end()) : std::max(a, b) + 1;
            double low = kInf;
            double high = -kInf;
            for (long long n = from; n < to; ++n) {
                const double v = made[static_cast<std::size_t>(n)].value;
                // Any comparison with NaN is false, so NaN never becomes low or high. A span of
                // only NaN keeps low at +inf and high at −inf, and the store must return the same.
                low = v < low ? v : low;
                high = v > high ? v : high;
            }
            const MonitorSampleStore::Range r = store.range(from, to);
            EXPECT_TRUE(sameBits(r.low, low) && sameBits(r.high, high))
                << shape.name << " [" << from << ", " << to << "): " << r.low << ".." << r.high;
        }
    }
}

TEST(MonitorSampleStore, SpansOverLongRunsAfterManyDrops)
{
    // More than 16^4 samples, so that spans use the runs kept beside the
    // pages, and drops that pass several of those runs.
    MonitorSampleStore store;
    std::vector<double> values;
    std::mt19937 random(5);
    std::normal_distribution<double> step(0.0, 1.0);
    double v = 0.0;
    auto add = [&](int count) {
        for (int k = 0; k < count; ++k) {
            v += step(random);
            MonitorSample s;
            s.endTime = static_cast<double>(values.size()) / 10.0;
            s.value = v;
            s.duration = s.endTime;
            values.push_back(v);
            store.push(s);
        }
    };
    // After 300000 pushes, 140000 pops and 100000 pushes, first() is 140000 and end() is 400000.
    add(300000);
    for (int k = 0; k < 140000; ++k) {
        store.popFront();
    }
    add(100000);
    // 196608 is 3·65536 and 327680 is 5·65536, so some spans begin or end exactly on a run
    // boundary, while 200001 and 393217 fall just inside one.
    for (long long from : {store.first(), store.first() + 1, 196608LL, 200001LL}) {
        for (long long to : {store.end(), store.end() - 17, 327680LL, 393217LL}) {
            double low = kInf;
            double high = -kInf;
            for (long long n = from; n < to; ++n) {
                low = std::min(low, values[static_cast<std::size_t>(n)]);
                high = std::max(high, values[static_cast<std::size_t>(n)]);
            }
            const MonitorSampleStore::Range r = store.range(from, to);
            // No NaN is pushed here, so plain equality is exact.
            EXPECT_EQ(r.low, low) << from << ", " << to;
            EXPECT_EQ(r.high, high) << from << ", " << to;
        }
    }
    // Clearing empties the store and restarts positions at 0.
    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.first(), 0);
}

} // namespace
} // namespace ivra
