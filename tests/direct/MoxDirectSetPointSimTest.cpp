// Every setting and set point of Mox direct control against the simulated
// instrument: the lines it hears, the result box for success, a link failure
// and an instrument error, the keys written, and what a failure leaves alone.
#include "direct/DirectTestSupport.h"
#include "direct/DirectTexts.h"
#include "platform/StringTable.h"

#include <functional>
#include <limits>

namespace ivra::test {
namespace {

using Control = MoxDirectControl;
using Group = MoxDirectControl::Group;

// One row per setting. Both table-driven tests use it: one for success, one for a failure on a
// chosen line.
struct Item {
    const char* name;
    std::function<void(MoxDirectSettings&)> prepare;
    std::function<void(Control&)> run;
    QStringList lines;      // what the instrument hears
    const char* result;     // the result box after success
    QStringList keys;       // keys written after success
    // Index into lines. Its first ';'-separated unit is the pattern the fault is set on.
    int failingLine;        // the line the failure cases break
    const char* failedItem; // the item the result names then
    // After a failure, only those entries of keys that appear here may be written; every other key
    // must be missing.
    QStringList keptKeys;   // keys written before the failing line
};

// Each row builds a fresh profile and control. Values not set in prepare are whatever a fresh
// profile holds, such as the sweep times in the sweep rows.
const Item kItems[] = {
    {"DC in CV, clamped to the maximum",
     [](MoxDirectSettings& s) { s.dc.value = 25.0; },
     [](Control& c) { c.setPoint(Group::Dc); },
     {"VOLT 20.0000"},
     "OK - DC電圧",
     {"DirectVolt"},
     0,
     "DC電圧",
     {}},
    {"DC in CC",
     [](MoxDirectSettings& s) {
         s.nRange = 1;
         s.dc.value = 1.23456;
     },
     [](Control& c) { c.setPoint(Group::Dc); },
     {"CURR 1.2346"},
     "OK - DC電流",
     {"DirectVolt"},
     0,
     "DC電流",
     {}},
    {"AC amplitude in CV",
     [](MoxDirectSettings& s) { s.ac.value = 2.0; },
     [](Control& c) { c.setPoint(Group::Ac); },
     {"VOLT:AC 2.0000"},
     "OK - AC電圧(振幅)",
     {"DirectCurr"},
     0,
     "AC電圧(振幅)",
     {}},
    {"AC amplitude in CC",
     [](MoxDirectSettings& s) {
         s.nRange = 1;
         s.ac.value = 0.5;
     },
     [](Control& c) { c.setPoint(Group::Ac); },
     {"CURR:AC 0.5000"},
     "OK - AC電流(振幅)",
     {"DirectCurr"},
     0,
     "AC電流(振幅)",
     {}},
    {"frequency",
     [](MoxDirectSettings& s) { s.frequency.value = 50.0; },
     [](Control& c) { c.setPoint(Group::Frequency); },
     {"FREQ 50.00"},
     "OK - 周波数",
     {"DirectPower"},
     0,
     "周波数",
     {}},
    {"polarity",
     [](MoxDirectSettings& s) { s.nRange2 = 1; },
     [](Control& c) { c.setPolarity(); },
     {"FUNC:POL UNIP"},
     "OK - モード1",
     {"nRange2"},
     0,
     "モード1",
     {}},
    {"CV/CC",
     [](MoxDirectSettings& s) { s.nRange = 1; },
     [](Control& c) { c.setCvCc(); },
     {"FUNC:MODE CC"},
     "OK - モード2",
     {"nRange"},
     0,
     "モード2",
     {}},
    {"AC superposition on",
     [](MoxDirectSettings& s) { s.nMode = 3; },
     [](Control& c) { c.setAcState(); },
     {"AC:STAT ON"},
     "OK - モード3",
     {"nMode"},
     0,
     "モード3",
     {}},
    {"AC superposition off",
     [](MoxDirectSettings& s) { s.nMode = 2; },
     [](Control& c) { c.setAcState(); },
     {"AC:STAT OFF"},
     "OK - モード3",
     {"nMode"},
     0,
     "モード3",
     {}},
    {"responses",
     [](MoxDirectSettings& s) {
         s.m_nVoltResp = 1;
         s.m_nCurrResp = 3;
         s.m_nModelResp = 1;
     },
     [](Control& c) { c.setResponse(); },
     {"VOLT:RESP 10US", "CURR:RESP MAX"},
     "OK - レスポンス",
     {"m_nVoltResp", "m_nCurrResp", "m_nModelResp"},
     1,
     "レスポンス",
     {"m_nVoltResp"}},
    {"triangle with start phase, sweep off",
     [](MoxDirectSettings& s) {
         s.nBank = 1;
         s.m_bPhase = 1;
         s.m_nDeg = 90;
         // m_bDuty is set, but a triangle sends no duty line. The failure on the PHAS line leaves
         // only nBank written.
         s.m_bDuty = 1; // no duty line for a triangle
     },
     [](Control& c) { c.setWaveform(); },
     {"FUNC TRI", "PHAS 90,ON", "SWE:STAT OFF"},
     "OK - AC波形",
     {"nBank", "m_bPhase", "m_nDeg", "m_bSweep"},
     1,
     "AC波形(開始位相)",
     {"nBank"}},
    {"square with duty and a logarithmic sweep",
     [](MoxDirectSettings& s) {
         s.nBank = 2;
         s.m_bDuty = 1;
         s.m_dDuty = 25.0;
         s.m_bSweep = 1;
         s.m_nSweep = 1;
     },
     [](Control& c) { c.setWaveform(); },
     {"FUNC SQU", "PHAS 0,OFF", "SQU:DCYC 25.0",
      "SWE:TIME 1.0000;:SWE:FREQ:STAR 100.00;:SWE:FREQ:STOP 1000.00;:SWE:SPAC LOG;:SWE:STAT ON"},
     "OK - AC波形",
     {"nBank", "m_bPhase", "m_nDeg", "m_bDuty", "m_dDuty", "m_dFreqTime", "m_dStartFreq", "m_dEndFreq", "m_nSweep",
      "m_bSweep"},
     2,
     "AC波形(デューティ)",
     {"nBank", "m_bPhase", "m_nDeg"}},
    {"square with duty off and a linear sweep",
     [](MoxDirectSettings& s) {
         s.nBank = 2;
         s.m_bSweep = 1;
     },
     [](Control& c) { c.setWaveform(); },
     {"FUNC SQU", "PHAS 0,OFF", "SQU:DCYC 50.0",
      "SWE:TIME 1.0000;:SWE:FREQ:STAR 100.00;:SWE:FREQ:STOP 1000.00;:SWE:SPAC LIN;:SWE:STAT ON"},
     "OK - AC波形",
     {"nBank", "m_bSweep"},
     3,
     "AC波形(周波数スイープ)",
     {"nBank", "m_bPhase", "m_bDuty"}},
    {"measurement function and aperture",
     [](MoxDirectSettings& s) {
         s.m_nMeasMode = 3;
         s.m_bMeasTime = 1;
         s.m_dMeasTime = 0.5;
     },
     [](Control& c) { c.setMeasurement(); },
     {"SENS:FUNC PEAK", "SENS:APER 0.5000"},
     "OK - PEAK(最大)測定",
     {"m_nMeasMode", "m_dMeasTime", "m_bMeasTime"},
     1,
     "測定時間",
     {"m_nMeasMode"}},
    {"measurement function without a measuring time",
     [](MoxDirectSettings& s) { s.m_nMeasMode = 2; },
     [](Control& c) { c.setMeasurement(); },
     {"SENS:FUNC DCAC", "SENS:APER 0.1"},
     "OK - DC+AC測定",
     {"m_nMeasMode", "m_bMeasTime"},
     0,
     "DC+AC測定",
     {}},
    {"alarm clear",
     [](MoxDirectSettings&) {},
     [](Control& c) { c.clearAlarm(); },
     {"OUTP:PROT:CLE"},
     "OK - アラーム",
     {},
     0,
     "アラーム",
     {}},
};

TEST_F(MoxDirectSimTest, EverySettingSendsItsLinesAndReportsTheReply)
{
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.name);
        freshProfile();
        makeControl();
        item.prepare(control->settings());
        clearTranscript();
        item.run(*control);
        EXPECT_EQ(commands(), item.lines);
        EXPECT_EQ(control->result(), u8(item.result));
        for (const QString& name : item.keys) {
            EXPECT_NE(key(name.toLatin1().constData()), QStringLiteral("<none>")) << name.toStdString();
        }
        EXPECT_TRUE(notifier.texts().isEmpty());
        EXPECT_FALSE(link.isOpen()); // each command opened and closed the link
    }
}

TEST_F(MoxDirectSimTest, ALinkFailureShowsNgAndAnInstrumentErrorItsReplyWithTheFailedItem)
{
    for (const Item& item : kItems) {
        // Each row is run twice: once with the link dropping the failing line, once with the
        // instrument rejecting it.
        for (const bool linkFailure : {true, false}) {
            const QString line = item.lines[item.failingLine];
            SCOPED_TRACE(std::string(item.name) + (linkFailure ? ": link failure" : ": instrument error"));
            const QByteArray pattern = line.section(u';', 0, 0).toLatin1(); // the first unit of a compound line
            const char* failedItem = item.failedItem;
            freshProfile();
            makeControl();
            item.prepare(control->settings());
            faults(linkFailure ? dropOn(pattern.constData()) : errorOn(pattern.constData()));
            notifier.clear();
            item.run(*control);
            faults({});
            forgetTranscript();
            QString expected;
            if (linkFailure) {
                // A dropped line gives "NG" with the failed item, plus one message from the link.
                // A rejected line gives text 245 with the reply and no message.
                expected = directtext::result(QStringLiteral("NG"), u8(failedItem));
                EXPECT_EQ(notifier.texts().size(), 1); // the link's own message
            } else {
                expected = directtext::result(str(245) + QStringLiteral("-221,\"Settings conflict\""), u8(failedItem));
                EXPECT_TRUE(notifier.texts().isEmpty());
            }
            EXPECT_EQ(control->result(), expected);
            for (const QString& name : item.keys) {
                const bool written = item.keptKeys.contains(name);
                // Only keys written before the failing line may exist. Keys written after success
                // must be missing.
                EXPECT_EQ(key(name.toLatin1().constData()) != QStringLiteral("<none>"), written) << name.toStdString();
            }
        }
    }
}

TEST_F(MoxDirectSimTest, ASetPointThatDidNotReachTheInstrumentLeavesBarFlagAndKey)
{
    SetPointGroup& dc = control->settings().dc;
    dc.value = 5.0;
    control->setPoint(Group::Dc);
    ASSERT_EQ(control->result(), u8("OK - DC電圧"));
    EXPECT_TRUE(dc.isSet());
    EXPECT_EQ(dc.barValue(), 5.0);

    // A dropped line and a rejected line both keep the last value that arrived. The bar stays at
    // 5.0 and the key stays at "5.0000".
    for (const sim::FaultPlan& plan : {dropOn("VOLT"), errorOn("VOLT")}) {
        dc.value = 7.0;
        faults(plan);
        control->setPoint(Group::Dc);
        faults({});
        forgetTranscript();
        EXPECT_NE(control->result(), u8("OK - DC電圧"));
        EXPECT_EQ(dc.barValue(), 5.0);
        EXPECT_EQ(key("DirectVolt"), QStringLiteral("5.0000"));
    }
    // A value that is no number (a profile can hold "nan") is not sent at all.
    forgetTranscript();
    // NaN is refused before the link is used, and the earlier state remains.
    dc.value = std::numeric_limits<double>::quiet_NaN();
    control->setPoint(Group::Dc);
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_NE(control->result(), u8("OK - DC電圧"));
    EXPECT_EQ(dc.barValue(), 5.0);
    EXPECT_EQ(key("DirectVolt"), QStringLiteral("5.0000"));

    // In a new opening, a DC set that never arrived leaves the question of ON.
    makeControl();
    control->settings().dc.value = 3.0;
    faults(dropOn("VOLT"));
    control->setPoint(Group::Dc);
    faults({});
    EXPECT_FALSE(control->settings().dc.isSet());
    EXPECT_FALSE(control->settings().dc.hasBarValue());
    notifier.clear();
    notifier.script({MessageAnswer::Cancel});
    forgetTranscript();
    control->outputOn();
    EXPECT_EQ(notifier.texts(), QStringList{str(437)});
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(MoxDirectSimTest, StepsHoldAtTheLimitsAndSendTheValue)
{
    MoxDirectSettings& s = control->settings();
    // From 19, one step up would reach 24 and holds at the maximum 20. Stepping down from 20 gives
    // 15, 10, 5, 0, and the fifth step holds at 0.
    s.ac.value = 19.0; // step 5, maximum 20
    control->step(Group::Ac, true);
    EXPECT_EQ(s.ac.value, 20.0);
    clearTranscript();
    control->setPoint(Group::Ac);
    EXPECT_EQ(commands(), QStringList{"VOLT:AC 20.0000"});
    control->step(Group::Ac, false);
    control->step(Group::Ac, false);
    control->step(Group::Ac, false);
    control->step(Group::Ac, false);
    control->step(Group::Ac, false);
    EXPECT_EQ(s.ac.value, 0.0);
}

TEST_F(MoxDirectSimTest, MeasurementSetWhileMonitoringSendsOnlyTheFunction)
{
    control->settings().m_bMeasTime = 1;
    ASSERT_TRUE(control->startMonitoring());
    // While monitoring, only the function is sent. The new 2.0 s time is not sent, so the running
    // aperture stays as monitoring set it.
    control->settings().m_nMeasMode = 0;
    control->settings().m_dMeasTime = 2.0;
    clearTranscript();
    control->setMeasurement();
    EXPECT_EQ(commands(), QStringList{"SENS:FUNC DC"});
    EXPECT_EQ(control->result(), u8("OK - DC測定"));
    // The function now in use is recorded as 0, matching the SENS:FUNC DC just sent.
    EXPECT_EQ(control->measModeInUse(), 0);
    EXPECT_TRUE(link.isOpen()); // the command used the link monitoring holds
    control->stopMonitoring();
}

} // namespace
} // namespace ivra::test
