// The mode rules of the other series without their dialogs: the fast
// interval's ladder and checks, the controls each kind offers, and the
// settings the mode and protection dialogs keep in the profile.

#include "settings/SeriesModeRules.h"

#include "config/ConfigSettings.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "settings/SeriesDialogTexts.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ivra {
namespace {

namespace K = MachineKind;
using namespace seriesmode;

QList<double> ladder(double from, bool up, int kind, int clicks, bool fixedStep = false)
{
    QList<double> seen;
    double v = from;
    for (int i = 0; i < clicks; ++i) {
        v = nextInterval(v, up, kind, fixedStep);
        seen << v;
    }
    return seen;
}

TEST(SeriesModeRules, TheDuv4wIntervalLadderBothWays)
{
    EXPECT_EQ(ladder(0.025, true, K::Duv4w, 6), (QList<double>{0.05, 0.075, 0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(ladder(0.2, false, K::Duv4w, 5), (QList<double>{0.1, 0.075, 0.05, 0.025, 0.025}));
    // 0.1 ms steps above 0.1, held to them whatever was typed before.
    EXPECT_EQ(ladder(0.123, true, K::Duv4w, 1), QList<double>{0.2});
    EXPECT_EQ(ladder(100.0, true, K::Duv4w, 1), QList<double>{100.0});
    // The judge layout's fixed step: 0.001 ms all the way.
    EXPECT_EQ(ladder(0.1, true, K::Duv4w, 2, true), (QList<double>{0.101, 0.102}));
}

TEST(SeriesModeRules, OtherKindsStepByATenthWithinTheirRange)
{
    for (int kind : {K::Sov, K::Tiv, K::Duv3w, K::Narla, K::Kev}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ladder(0.1, true, kind, 3), (QList<double>{0.2, 0.3, 0.4}));
        EXPECT_EQ(ladder(0.1, false, kind, 1), QList<double>{0.1}); // would leave the range
        EXPECT_EQ(ladder(100.0, true, kind, 1), QList<double>{100.0});
        EXPECT_EQ(ladder(99.9, true, kind, 1), QList<double>{100.0});
    }
    EXPECT_EQ(nextFrequency(999.9, true), 999.9);
    EXPECT_EQ(nextFrequency(50.0, false), 49.9);
    EXPECT_EQ(nextFrequency(1.0, false), 1.0);
}

TEST(SeriesModeRules, AnIntervalIsHeldToWhatTheCellsKeep)
{
    struct Case {
        int kind;
        double interval;
        int message;
    };
    for (const Case& c :
         {Case{K::Duv4w, 0.06, seriesdlg::Duv4wIntervals}, Case{K::Duv4w, 0.1, 0}, Case{K::Duv4w, 0.05, 0},
          Case{K::Duv4w, 0.025, 0}, Case{K::Duv4w, 0.123, 0}, Case{K::Duv4w, 0.1234, seriesdlg::IntervalStep},
          Case{K::Duv3w, 0.15, seriesdlg::IntervalStep}, Case{K::Sov, 12.3, 0},
          Case{K::Kev, 12.34, seriesdlg::IntervalStep}}) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(intervalMessage(c.interval, c.kind), c.message);
        // What passes keeps its value through the profile's format.
        if (c.message == 0) {
            EXPECT_EQ(num::roundThrough(c.interval, c.kind == K::Duv4w ? "%.3f" : "%.1f"), c.interval);
        }
    }
}

TEST(SeriesModeRules, ControlsByKindAndValues)
{
    ModeValues normalCv;
    const auto on = [](const std::map<int, ControlState>& states, int control) {
        return states.at(control).shown && states.at(control).enabled;
    };
    // The Kev and the Narla never offer the fast speed; the Narla shows its
    // AC, DC and AC+DC modes without CR, and its own options.
    for (int kind : {K::Kev, K::Narla}) {
        EXPECT_FALSE(on(controlStates(kind, Layout::Standard, normalCv), 1025)) << kind;
    }
    const auto narla = controlStates(K::Narla, Layout::Standard, normalCv);
    EXPECT_FALSE(narla.at(1023).shown);
    EXPECT_TRUE(on(narla, 1022));
    EXPECT_TRUE(on(narla, 1101)); // AC-S in the AC mode
    EXPECT_FALSE(on(narla, 1024));
    EXPECT_TRUE(on(narla, 1033));
    ModeValues acdc = normalCv;
    acdc.Mode = 2;
    EXPECT_TRUE(on(controlStates(K::Narla, Layout::Standard, acdc), 1024));
    EXPECT_FALSE(controlStates(K::Duv3w, Layout::Standard, normalCv).at(1024).shown);

    // Duv3w and Duv4w: fast only in CC or CR, and at the fast speed no CV or CP.
    EXPECT_FALSE(on(controlStates(K::Duv4w, Layout::Duv4w, normalCv), 1025));
    ModeValues fastCc;
    fastCc.SeqMode = 1;
    fastCc.Mode = 1;
    const auto duv = controlStates(K::Duv4w, Layout::Duv4w, fastCc);
    EXPECT_TRUE(on(duv, 1025));
    EXPECT_TRUE(on(duv, 1019));
    EXPECT_FALSE(on(duv, 1017));
    EXPECT_FALSE(on(duv, 1020));
    EXPECT_FALSE(on(duv, 1022));
    EXPECT_FALSE(duv.at(1033).shown);

    // The Sov: CV and CC only, and the limit of the other quantity.
    ModeValues cvLimited = normalCv;
    cvLimited.bCv = 1;
    const auto sov = controlStates(K::Sov, Layout::DcSupply, cvLimited);
    EXPECT_FALSE(sov.at(1022).shown);
    EXPECT_FALSE(sov.at(1033).shown);
    EXPECT_TRUE(on(sov, 1163));
    EXPECT_TRUE(on(sov, 1114));
    EXPECT_FALSE(on(sov, 1162));
    EXPECT_FALSE(controlStates(K::Tiv, Layout::DcSupply, cvLimited).at(1163).shown);
    ModeValues fastCv = cvLimited;
    fastCv.SeqMode = 1;
    EXPECT_FALSE(on(controlStates(K::Sov, Layout::DcSupply, fastCv), 1114));

    // The judge layout: its own unit at the judge speed, no CV or CC there.
    ModeValues judge;
    judge.SeqMode = 2;
    const auto judged = controlStates(K::Duv3w, Layout::Judge, judge);
    EXPECT_TRUE(on(judged, 1018));
    EXPECT_FALSE(on(judged, 1017));
    EXPECT_FALSE(on(judged, 1020));
    EXPECT_FALSE(controlStates(K::Duv3w, Layout::Standard, judge).at(1026).shown);
}

TEST(SeriesModeRules, ZokRoundingAndTheValuesBackInTheFrame)
{
    ConfigSettings config;
    config.mode.Unit = 2;
    LimitValues v = LimitValues::from(config);
    EXPECT_EQ(v.UnitIndex, 1);
    v.LimitPower = 123.44;
    v.ConstOvp = 12.346;
    v.LimitCurr = 1.005;
    roundZokLimits(v);
    EXPECT_EQ(v.LimitPower, 123.4);
    EXPECT_EQ(v.ConstOvp, 12.35);
    v.UnitIndex = 2;
    v.storeZok(config);
    EXPECT_EQ(config.mode.Unit, 3);
    EXPECT_EQ(config.protection.ConstOvp, 12.35);

    // The profile keeps the fixed OVP as "%.3f".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mox2.ini"));
    {
        Profile p(path);
        config.save(p, K::Zok);
        ASSERT_TRUE(p.sync());
    }
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Config/ConstOvp")).toString(),
              QStringLiteral("12.350"));
}

TEST(SeriesModeRules, TheProfileKeepsEveryFoldBackModeAndHoldsLimitsToTheirRanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mox2.ini"));
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue(QStringLiteral("Config/Protect"), 3);
        raw.setValue(QStringLiteral("Config/PersentOvp"), 500);
        raw.setValue(QStringLiteral("Config/LimitCurr"), QStringLiteral("-4.00"));
        raw.setValue(QStringLiteral("Config/LimitPower"), QStringLiteral("1e12"));
        raw.setValue(QStringLiteral("Config/DelayTime"), QStringLiteral("75.0"));
        raw.setValue(QStringLiteral("Config/NarmAcCurr"), QStringLiteral("7.50"));
    }
    Profile p(path);
    ConfigSettings c;
    c.load(p, K::Zok, QString());
    EXPECT_EQ(c.protection.Protect, 3); // the CP fold-back stays what it was
    EXPECT_EQ(c.protection.PersentOvp, 100);
    EXPECT_EQ(c.protection.LimitCurr, 0.0); // held to what the dialogs take
    EXPECT_EQ(c.protection.LimitPower, limitrange::kPower);
    EXPECT_EQ(c.protection.DelayTime, limitrange::kDelay);
    EXPECT_EQ(c.protection.NarmAcCurr, 7.5);
}

} // namespace
} // namespace ivra
