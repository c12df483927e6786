// The widget-free parts of direct control that need no instrument: set-point
// limits and tick scales, the stored settings, the folder dialog's checks and
// the soft-start/soft-stop countdown on the fake clock.
#include "direct/DirectFolderChoice.h"
#include "direct/DuvDirectSettings.h"
#include "direct/LegacyDirectSettings.h"
#include "direct/MoxDirectSettings.h"
#include "direct/NarDirectSettings.h"
#include "direct/SetPointGroup.h"
#include "direct/SoftCountdown.h"
#include "platform/Profile.h"
#include "support/FakeClock.h"
#include "support/FakeTimers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ivra {
namespace {

// The helper sets only the limits and the step and leaves the group's other fields at their
// defaults.
SetPointGroup groupOf(double maximum, double minimum, double step)
{
    SetPointGroup g;
    g.maximum = maximum;
    g.minimum = minimum;
    g.step = step;
    return g;
}

TEST(SetPointGroup, ClampsAndStepsWithinItsLimits)
{
    const SetPointGroup g = groupOf(20.0, -5.0, 5.0);
    // clamp keeps a value within the minimum and maximum.
    EXPECT_EQ(g.clamp(25.0), 20.0);
    EXPECT_EQ(g.clamp(-7.5), -5.0);
    EXPECT_EQ(g.clamp(3.25), 3.25);
    // stepped adds or subtracts one step, then clamps: 19 + 5 = 24 becomes 20, and 4 - 5 = -1
    // stays.
    EXPECT_EQ(g.stepped(19.0, true), 20.0); // held at the maximum
    EXPECT_EQ(g.stepped(12.0, true), 17.0);
    EXPECT_EQ(g.stepped(-2.0, false), -5.0);
    EXPECT_EQ(g.stepped(4.0, false), -1.0);
    // Limits the wrong way round (only a profile can hold them): the minimum wins.
    EXPECT_EQ(groupOf(0.0, 10.0, 1.0).clamp(5.0), 10.0);
}

TEST(SetPointGroup, BarAndFlagFollowOnlyWhatWasAccepted)
{
    SetPointGroup g = groupOf(20.0, 0.0, 5.0);
    // isSet and hasBarValue are separate. waive marks the group as set without a bar value, and
    // only accept gives the bar its value.
    EXPECT_FALSE(g.isSet());
    EXPECT_FALSE(g.hasBarValue());
    EXPECT_EQ(g.barValue(), SetPointGroup::kNoValue);
    g.waive();
    EXPECT_TRUE(g.isSet());
    EXPECT_FALSE(g.hasBarValue());
    g.accept(7.5);
    EXPECT_TRUE(g.hasBarValue());
    EXPECT_EQ(g.barValue(), 7.5);
}

TEST(SetPointGroup, TickScales)
{
    struct Case {
        double maximum, minimum, step;
        TickScale scale;
    };
    // The ticks run down from the maximum times 100 in steps of the step times 100: 2050 - 500 =
    // 1550, and so on down to -1950. They stop before the minimum. For limits of 20.5 and -20.5,
    // the scale ends come out as 2000 and -2000. A step of zero or less gives the single tick 0.
    const Case cases[] = {
        {20.5, -20.5, 5.0, {-2000, 2000, {1550, 1050, 550, 50, -450, -950, -1450, -1950}}},
        {20.0, 0.0, 5.0, {0, 2000, {1500, 1000, 500}}}, // none at the minimum itself
        {20.0, 0.0, 0.0, {0, 2000, {0}}},               // a step of 0 from the profile
        {20.0, 0.0, -1.0, {0, 2000, {0}}},
        {100000.0, 0.01, 50000.0, {0, 10000000, {5000000}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupOf(c.maximum, c.minimum, c.step).tickScale(), c.scale) << c.maximum << " " << c.step;
    }
    // A step far below the span gives a bounded scale, and limits beyond the
    // int range stay at its ends.
    EXPECT_EQ(groupOf(100000.0, 0.0, 0.0001).tickScale().ticks.size(), SetPointGroup::kMaxTicks);
    const TickScale huge = groupOf(1e12, -1e12, 1e11).tickScale();
    // 1e12 times 100 is beyond the int range, so the ends are held at plus and minus 2000000000.
    EXPECT_EQ(huge.high, 2000000000);
    EXPECT_EQ(huge.low, -2000000000);
}

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Profile profile{QDir(dir.path()).filePath(QStringLiteral("Mox2.ini"))};
};

TEST_F(SettingsTest, DefaultsOfAnEmptyProfile)
{
    MoxDirectSettings s;
    s.load(profile);
    // An empty profile gives every setting its default, including the limits of each set-point
    // group.
    EXPECT_EQ(s.dc.value, 0.0);
    EXPECT_EQ(s.frequency.value, 1000.0);
    EXPECT_EQ(s.frequency.minimum, 0.01);
    EXPECT_EQ(s.frequency.maximum, 100000.0);
    EXPECT_EQ(s.dc.maximum, 20.0);
    EXPECT_EQ(s.ac.step, 5.0);
    EXPECT_EQ(s.nMode, 2);
    EXPECT_EQ(s.m_dDuty, 50.0);
    EXPECT_EQ(s.m_dMeasTime, 0.1);
    EXPECT_EQ(s.m_dSoftStart, 10.0);
    EXPECT_EQ(s.monitor.MonitorTimeMon, 1000);
    EXPECT_EQ(s.monitor.columns, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(s.colorArea2, 14483435u);
}

// Indexes another series' dialog stored under the shared keys, or a broken
// profile, never reach a table: each comes back as its default.
TEST_F(SettingsTest, StoredIndexesOutsideTheirItemsReadAsDefaults)
{
    struct Case {
        const char* key;
        int stored;
        int expected;
        int MoxDirectSettings::*field;
    };
    // Stored indexes outside a field's items read as the default. nMode values 0 and 1 are mapped
    // to 2.
    const Case cases[] = {
        {"nBank", -1, 0, &MoxDirectSettings::nBank},
        {"nBank", 19, 0, &MoxDirectSettings::nBank},
        {"nBank", 18, 18, &MoxDirectSettings::nBank},
        {"nMode", 0, 2, &MoxDirectSettings::nMode}, // the other series' AC
        {"nMode", 1, 2, &MoxDirectSettings::nMode}, // and AC-S
        {"nMode", 3, 3, &MoxDirectSettings::nMode},
        {"nRange", 2, 0, &MoxDirectSettings::nRange},
        {"nRange", 1, 1, &MoxDirectSettings::nRange},
        {"nRange2", -1, 0, &MoxDirectSettings::nRange2},
        {"m_nMeasMode", 5, 0, &MoxDirectSettings::m_nMeasMode},
        {"m_nMeasMode", 4, 4, &MoxDirectSettings::m_nMeasMode},
        {"m_nVoltResp", 4, 0, &MoxDirectSettings::m_nVoltResp},
        {"m_nCurrResp", -1, 0, &MoxDirectSettings::m_nCurrResp},
        {"m_nModelResp", 7, 0, &MoxDirectSettings::m_nModelResp},
        {"m_nSweep", 2, 0, &MoxDirectSettings::m_nSweep},
    };
    for (const Case& c : cases) {
        // Each case writes one key and loads fresh settings. The keys of earlier cases stay in the
        // profile, but each case checks only its own field.
        profile.writeInt(QStringLiteral("Config"), QString::fromLatin1(c.key), c.stored);
        MoxDirectSettings s;
        s.load(profile);
        // The pointer-to-member lets one table check different int fields.
        EXPECT_EQ(s.*(c.field), c.expected) << c.key << " " << c.stored;
    }
}

TEST_F(SettingsTest, WritesTheNamedKeysInTheirFormats)
{
    MoxDirectSettings s;
    s.dc.value = 1.23456;
    s.frequency.value = 50.0;
    s.m_dDuty = 33.333;
    s.nBank = 7;
    // write stores only the named keys, so DirectCurr is never written.
    s.write(profile, {QStringLiteral("DirectVolt"), QStringLiteral("DirectPower"), QStringLiteral("m_dDuty"),
                      QStringLiteral("nBank")});
    const QString config = QStringLiteral("Config");
    // Each key has its own format: DirectVolt takes four decimals, DirectPower two and m_dDuty
    // one.
    EXPECT_EQ(profile.getString(config, QStringLiteral("DirectVolt"), {}), QStringLiteral("1.2346"));
    EXPECT_EQ(profile.getString(config, QStringLiteral("DirectPower"), {}), QStringLiteral("50.00"));
    EXPECT_EQ(profile.getString(config, QStringLiteral("m_dDuty"), {}), QStringLiteral("33.3"));
    EXPECT_EQ(profile.getInt(config, QStringLiteral("nBank"), -1), 7);
    EXPECT_FALSE(profile.contains(config, QStringLiteral("DirectCurr")));
}

// Reals of a hand-edited profile far beyond anything read back within the
// range their edits take and go back as short texts; a text without a number
// reads as 0 (held too), one that is no finite number as the default; an
// interval outside its edit's range reads as its default.
TEST_F(SettingsTest, StoredRealsAreHeldToTheRangesOfTheirEdits)
{
    const QString config = QStringLiteral("Config");
    // The raw text is stored so that load sees exactly what a hand edit would leave.
    auto store = [&](const char* key, const char* text) {
        profile.writeString(config, QString::fromLatin1(key), QString::fromLatin1(text));
    };
    const char* huge = "1e299";
    const char* hugeBelow = "-1e299";
    store("DirectCurr", huge);
    store("DirectVolt", hugeBelow);
    store("m_dVoltMax", "abc");
    store("m_dCurrMonMax", "1e999");
    store("dVoltStep", huge);
    store("dCurrStep", hugeBelow);
    store("MonitorTimeMon", "100");
    LegacyDirectSettings legacy;
    legacy.load(profile);
    // The set-point values are held at plus and minus 1e9. "abc" reads as 0, and "1e999" is not
    // finite, so it reads as the default 25.
    EXPECT_EQ(legacy.curr.value, 1e9);
    EXPECT_EQ(legacy.volt.value, -1e9);
    EXPECT_EQ(legacy.volt.maximum, 0.0); // "abc"
    EXPECT_EQ(legacy.m_dCurrMonMax, 25.0);
    EXPECT_EQ(legacy.volt.step, 1e9);
    // A step of zero or less reads as the default 1. A monitor interval of 100 is outside its
    // range, so it reads as the default 1000.
    EXPECT_EQ(legacy.curr.step, 1.0); // a step of 0 or less: the default
    EXPECT_EQ(legacy.monitor.MonitorTimeMon, 1000);
    // Written back, the held values are fixed-point texts with five or three decimals, and every
    // closing key's text is at most 17 characters.
    legacy.write(profile, LegacyDirectSettings::closingKeys());
    EXPECT_EQ(profile.getString(config, QStringLiteral("DirectCurr"), {}), QStringLiteral("1000000000.00000"));
    EXPECT_EQ(profile.getString(config, QStringLiteral("DirectVolt"), {}), QStringLiteral("-1000000000.000"));
    for (const QString& key : LegacyDirectSettings::closingKeys()) {
        EXPECT_LE(profile.getString(config, key, {}).size(), 17) << key.toStdString();
    }

    // The Mox's edits with ranges of their own.
    struct Case {
        const char* key;
        const char* stored;
        double expected;
        double MoxDirectSettings::*field;
    };
    // DirectPower has no field pointer, and the null pointer selects frequency.value instead.
    const Case cases[] = {
        {"DirectPower", hugeBelow, 0.01, nullptr},
        {"m_dDuty", huge, 99.9, &MoxDirectSettings::m_dDuty},
        {"m_dSoftStart", hugeBelow, 0.0, &MoxDirectSettings::m_dSoftStart},
        {"m_dMeasTime", huge, 3600.0, &MoxDirectSettings::m_dMeasTime},
        {"m_dStartFreq", "x", 0.01, &MoxDirectSettings::m_dStartFreq},
        {"m_dFreqTime", huge, 1000.0, &MoxDirectSettings::m_dFreqTime},
    };
    for (const Case& c : cases) {
        // The stores add up, so each later load also sees the keys of earlier cases.
        store(c.key, c.stored);
        MoxDirectSettings mox;
        mox.load(profile);
        EXPECT_EQ(c.field ? mox.*(c.field) : mox.frequency.value, c.expected) << c.key;
    }

    // The Narla's and the Duv4w's keys the same way.
    store("DirectPower", huge);
    // The Narla and the Duv4w hold these keys at 1e9, unlike the Mox's frequency range.
    store("DirectSlew", huge);
    NarDirectSettings nar;
    nar.load(profile, NarVariant::Narla);
    EXPECT_EQ(nar.frequency.value, 1e9);
    EXPECT_EQ(nar.dc.value, 1e9);
    DuvDirectSettings duv;
    duv.load(profile);
    EXPECT_EQ(duv.DirectSlew, 1e9);
}

TEST(DirectFolderChoice, RefusesRepeatedColumnsInOrderThenAMissingFolder)
{
    QTemporaryDir dir;
    struct Case {
        std::array<int, 4> columns;
        bool folderExists;
        int refusal;
    };
    // Columns are compared pair by pair, and the first equal pair decides the code: columns 0 and
    // 1 give 377, 0 and 2 give 378, and so on to 2 and 3, which give 382. The case {0,0,0,0} with
    // no folder still gives 377, so the column check comes before the folder check, whose code is
    // 222.
    const Case cases[] = {
        {{0, 1, 2, 3}, true, 0},   {{0, 0, 2, 3}, true, 377},  {{0, 1, 0, 3}, true, 378},
        {{3, 1, 2, 3}, true, 379}, {{0, 2, 2, 3}, true, 380},  {{0, 3, 2, 3}, true, 381},
        {{0, 1, 3, 3}, true, 382}, {{0, 0, 0, 0}, false, 377}, {{2, 0, 1, 3}, false, 222},
    };
    for (const Case& c : cases) {
        DirectFolderChoice choice;
        choice.columns = c.columns;
        choice.folder = c.folderExists ? dir.path() : QDir(dir.path()).filePath(QStringLiteral("missing"));
        EXPECT_EQ(choice.refusal(), c.refusal) << c.columns[0] << c.columns[1] << c.columns[2] << c.columns[3];
    }
    DirectFolderChoice empty;
    // A default-constructed choice is refused with the folder code 222.
    EXPECT_EQ(empty.refusal(), 222);
}

class CountdownTest : public ::testing::Test {
protected:
    // The clock comes first because ScopedClock and FakeTimers take it. The countdown comes after
    // shown and ended because its callbacks use them. Its 4 is the timer id later checked with
    // isActive.
    test::FakeClock clock;
    test::ScopedClock scoped{&clock};
    test::FakeTimers timers{clock};
    QList<int> shown;
    int ended = 0;
    SoftCountdown countdown{timers, 4, [this] { shown << (countdown.running() ? countdown.secondsLeft() : -1); },
                            [this] { ++ended; }};
    void SetUp() override
    {
        // Every firing of the fake timer calls tick, and the handler ignores the timer id it is
        // given.
        timers.setHandler([this](int) { countdown.tick(); });
    }
};

TEST_F(CountdownTest, CountsDownEveryTwoSecondsAndEndsAtItsTime)
{
    // start(10.0) shows 10 at once, then 8, 6, 4 and 2 every two seconds up to 9999 ms.
    countdown.start(10.0);
    EXPECT_FALSE(countdown.idle());
    timers.advanceMs(9999);
    EXPECT_EQ(shown, (QList<int>{10, 8, 6, 4, 2}));
    EXPECT_EQ(ended, 0);
    // At 10000 ms the show callback finds the countdown no longer running and records -1. The end
    // action runs once and timer 4 stops.
    timers.advanceMs(1);
    EXPECT_EQ(shown.last(), -1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(countdown.idle());
    EXPECT_FALSE(timers.isActive(4));
}

TEST_F(CountdownTest, FractionalTimesShowTruncatedSeconds)
{
    // The seconds are shown truncated (5, 3, 1). The countdown ends at 5.5 s, and the last show
    // records -1.
    countdown.start(5.5);
    timers.advanceMs(6000);
    EXPECT_EQ(shown, (QList<int>{5, 3, 1, -1}));
}

TEST_F(CountdownTest, StopEndsAtTheNextTickAndEndNowWithoutItsEndAction)
{
    countdown.start(10.0);
    timers.advanceMs(2500);
    // stop does not end the countdown at once. It keeps running until the tick at 4000 ms, which
    // ends it and runs the end action.
    countdown.stop();
    EXPECT_TRUE(countdown.running());
    timers.advanceMs(1500);
    EXPECT_FALSE(countdown.running());
    EXPECT_EQ(ended, 1);

    countdown.start(10.0);
    // endNow ends the countdown at once, skips the end action and stops the timer, so ended stays
    // at 1.
    countdown.endNow();
    EXPECT_FALSE(countdown.running());
    EXPECT_TRUE(countdown.idle());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timers.isActive(4));
}

} // namespace
} // namespace ivra
