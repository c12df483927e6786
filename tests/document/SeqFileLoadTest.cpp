// Reading the sequence text file: header forms and refusals, step lines and
// their fill-ins, step limits by kind, and the waveform check.

#include "DocumentFixture.h"
#include "config/CommandIds.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::DocumentFixture;

namespace {

// Text number n of the program's messages.
QString T(int n)
{
    return SeqTexts::text(n);
}

// The message that names line n together with text number `text`.
QString line(int n, int text)
{
    return SeqTexts::lineMessage(n, text);
}

// Field k (from 1) of line n holds what no cell can take.
QString field(int n, int k)
{
    return SeqTexts::fieldMessage(n, k);
}

// The three-field TAB header most step tests begin with.
const QString Header3 = QStringLiteral("CV\tB\ts");

} // namespace

// ---- Header -------------------------------------------------------------------

TEST(SeqFileHeader, AcceptedFormsSetTheSettings)
{
    // One accepted header, with the mode fields it must leave in the settings.
    struct Case {
        const char* name;
        int ivx;
        QString header;
        int mode, seqMode2, unit, repeat, bInf, bTrig, bOut, bGroup, nGrpCount;
    };
    // Worked cases: repeat field 0 reads as Repeat 1 with bInf 1; "Cc" is not an exact keyword and
    // falls to CV (mode 0); MIN gives unit 2; CR with h gives mode 3 and unit 3; a group count of
    // 2 takes the two pairs that follow it.
    const QList<Case> cases = {
        {"three TAB fields, TAB setting", 0, "CV\tU\ts", 0, 1, 1, 1, 0, 1, 1, 0, 1},
        {"three TAB fields, comma setting (long first token switches)", 1, "CV\tU\ts", 0, 1, 1, 1, 0, 1, 1, 0, 1},
        {"16 comma fields, repeat 0 is endless", 1, "cc,b,MS,0,1,1,0,0,0,0,0,0,0,0,0,0", 1, 0, 0, 1, 1, 1, 1, 0, 1},
        {"mixed case keyword falls to CV", 0, "Cc\tu\tMIN", 0, 1, 2, 1, 0, 1, 1, 0, 1},
        {"comment in field 4 gives the default options", 0, "CR\tB\th\t// note", 3, 0, 3, 1, 0, 1, 1, 0, 1},
        {"groups with their pairs", 0, "CP\tB\tx\t7\t0\t1\t0\t0\t0\t0\t0\t0\t0\t2\t3\t1\t2\t4\t5\t6\t7", 2, 0, 1, 7, 0,
         0, 1, 1, 2},
        {"group count below 1 ends the header", 0, "CV\tB\ts\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t0", 0, 0, 1, 3, 0,
         0, 0, 1, 1},
    };
    // Mode is set to 1 before each load, so a header that gives mode 0 shows up as a change.
    for (const Case& c : cases) {
        DocumentFixture f;
        f.settings.environment.Ivx = c.ivx;
        f.settings.mode.Mode = 1;
        const QString p = f.writeFile("h.ivx", {c.header});
        ASSERT_TRUE(f.doc->OnOpenDocument(p)) << c.name;
        const MoxModeSettings& m = f.settings.mode;
        EXPECT_EQ(m.Mode, c.mode) << c.name;
        EXPECT_EQ(m.SeqMode2, c.seqMode2) << c.name;
        EXPECT_EQ(m.Unit, c.unit) << c.name;
        EXPECT_EQ(m.Repeat, c.repeat) << c.name;
        EXPECT_EQ(m.bInf, c.bInf) << c.name;
        EXPECT_EQ(m.bTrig, c.bTrig) << c.name;
        EXPECT_EQ(m.bOut, c.bOut) << c.name;
        EXPECT_EQ(m.bGroup, c.bGroup) << c.name;
        EXPECT_EQ(m.nGrpCount, c.nGrpCount) << c.name;
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << c.name << f.notifier.last().toStdString();
    }
    // Case 5 carries the pairs (4, 5) and (6, 7) after its group count of 2, so the second pair
    // lands at index 1.
    DocumentFixture g;
    g.doc->OnOpenDocument(g.writeFile("g.ivx", {cases.at(5).header}));
    EXPECT_EQ(g.settings.mode.nGrpRun[1], 6);
    EXPECT_EQ(g.settings.mode.nGrpRepeat[1], 7);
    EXPECT_EQ(g.settings.mode.m_nVoltResponce, 2);
}

TEST(SeqFileHeader, RefusedHeadersLeaveTheSettingsUnchanged)
{
    // Each refused header gives its own message followed by text 301.
    struct Case {
        const char* name;
        QString header;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"field 2 missing", "CV", {line(1, 307), T(301)}},
        {"field 3 missing", "CC\tU", {line(1, 308), T(301)}},
        {"only separators", "\t\t", {line(1, 306), T(301)}},
        {"short option list", "CC\tU\tms\t5\t1", {T(604), T(301)}},
        {"group count without all pairs",
         "CC\tU\tms\t5\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t2\t1\t1",
         {T(604), T(301)}},
        {"pair without repeat", "CC\tU\tms\t5\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t1\t1", {T(604), T(301)}},
        {"more than 16 groups", "CC\tU\tms\t5\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t17", {T(604), T(301)}},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        const ConfigSettings before = f.settings;
        // A row is put into the document first, so the test can show that a refused header keeps
        // the rows already there.
        f.doc->cells().setCell(0, 1, "9.000");
        f.doc->cells().setStepCount(1);
        // A valid step line follows the header, so any refusal comes from the header alone.
        const QString p = f.writeFile("h.ivx", {c.header, "1\t1\t1"});
        EXPECT_FALSE(f.doc->OnOpenDocument(p)) << c.name;
        EXPECT_EQ(f.notifier.texts(), c.messages) << c.name;
        EXPECT_EQ(f.settings.mode.Mode, before.mode.Mode) << c.name;
        EXPECT_EQ(f.settings.mode.SeqMode2, before.mode.SeqMode2) << c.name;
        EXPECT_EQ(f.settings.mode.Unit, before.mode.Unit) << c.name;
        EXPECT_EQ(f.settings.mode.Repeat, before.mode.Repeat) << c.name;
        EXPECT_EQ(f.settings.mode.bGroup, before.mode.bGroup) << c.name;
        EXPECT_EQ(f.doc->stepCount(), 1) << c.name; // the document keeps what it had
    }
}

TEST(SeqFileHeader, MissingAndEmptyFiles)
{
    DocumentFixture f;
    // A missing file fails and gives texts 305 and 301.
    EXPECT_FALSE(f.doc->OnOpenDocument(f.path("none.ivx")));
    EXPECT_EQ(f.notifier.texts(), QStringList({T(305), T(301)}));

    f.notifier.clear();
    f.settings.mode.Unit = 3;
    const QString p = f.path("empty.ivx");
    // An empty byte list makes a zero-length file, which loads with text 342, no steps and the
    // unit left at 3.
    ASSERT_TRUE(text::writeBytes(p, {}).ok);
    EXPECT_TRUE(f.doc->OnOpenDocument(p));
    EXPECT_EQ(f.notifier.texts(), QStringList({T(342)}));
    EXPECT_EQ(f.doc->stepCount(), 0);
    EXPECT_EQ(f.settings.mode.Unit, 3);
}

TEST(SeqFileHeader, OtherKindsSpeedAndUnit)
{
    struct Case {
        int kind;
        QString header;
        int mode, seqMode, unit, unit2, acs, bCv, bCc;
    };
    // Narla's ACS with J and min gives SeqMode 2, unit 2 and Acs set, while lowercase acdc with j
    // gives mode 2 and SeqMode 2.
    const QList<Case> cases = {
        {MachineKind::Sov, "CVCC\tN\tms", 0, 0, 0, 1, 0, 1, 0},
        {MachineKind::Kev, "cccv\tf\tms", 1, 1, 0, 1, 0, 0, 1},
        {MachineKind::Narla, "ACS\tJ\tmin", 0, 2, 2, 1, 1, 0, 0},
        {MachineKind::Narla, "acdc\tj\ts", 2, 2, 1, 0, 0, 0, 0},
        {MachineKind::Narla, "DC\tN\th", 1, 0, 3, 1, 0, 0, 0},
        {MachineKind::Lom, "CC\tF\tms", 1, 0, 1, 1, 0, 0, 0}, // Lom: speed forced normal, ms reads as s
        {MachineKind::Zok, "CR\tN\tms", 3, 0, 1, 1, 0, 0, 0},
        {MachineKind::Tiv, "CP\tF\tms", 2, 1, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DocumentFixture f(c.kind);
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("o.ivx", {c.header}))) << c.header.toStdString();
        EXPECT_EQ(f.settings.mode.Mode, c.mode) << c.header.toStdString();
        EXPECT_EQ(f.settings.series.SeqMode, c.seqMode) << c.header.toStdString();
        EXPECT_EQ(f.settings.mode.Unit, c.unit) << c.header.toStdString();
        EXPECT_EQ(f.settings.series.Unit2, c.unit2) << c.header.toStdString();
        EXPECT_EQ(f.settings.series.Acs, c.acs) << c.header.toStdString();
        EXPECT_EQ(f.settings.series.bCv, c.bCv) << c.header.toStdString();
        EXPECT_EQ(f.settings.series.bCc, c.bCc) << c.header.toStdString();
    }
}

// ---- Step lines ---------------------------------------------------------------

namespace {

struct StepCase {
    const char* name;
    int ivx;
    QStringList steps;
    int row;                          // row checked
    QList<QPair<int, QString>> cells; // column, expected text ("" = empty)
};

} // namespace

TEST(SeqFileSteps, FieldsFillInsAndNormalisation)
{
    using namespace StepColumn;
    // Worked cases: with the comma setting "1.0,,5,1" reads as three fields, so the interval is
    // 5.0000; a three-field line gets output 1, program 1 and ramp start 0.000, and the waveform
    // and later columns stay empty.
    const QList<StepCase> cases = {
        {"three fields take the fill-ins",
         0,
         {"1.2\t10\t1"},
         0,
         {{Value, "1.200"},
          {Interval, "10.0000"},
          {Transition, "1"},
          {Trigger, "0"},
          {Output, "1"},
          {Pause, "0"},
          {RampStart, "0.000"},
          {AcOn, "0"},
          {Program, "1"},
          {Wave, ""},
          {AmplitudeStart, ""},
          {AmplitudeEnd, ""},
          {Frequency, ""},
          {FrequencyEnd, ""},
          {Sweep, ""},
          {Phase, ""},
          {Duty, ""}}},
        {"ramp start of a short line is the previous value", 0, {"1.2\t10\t1", "3\t1\t0"}, 1, {{RampStart, "1.200"}}},
        {"two separators are one", 1, {"1.0,,5,1"}, 0, {{Interval, "5.0000"}, {Transition, "1"}}},
        {"separators and blanks at the ends are removed",
         0,
         {" \t,1.5\t2\t1\t1\t0\t ,"},
         0,
         {{Value, "1.500"}, {Trigger, "1"}, {Output, "0"}}},
        {"all 17 fields",
         0,
         {"2.5\t1\t0\t1\t0\t1\t2\t1\t5\t3\t4\t60\t70\t1\t90\t25\t2"},
         0,
         {{Pause, "1"},
          {RampStart, "2"},
          {AcOn, "1"},
          {Wave, "5"},
          {AmplitudeStart, "3"},
          {AmplitudeEnd, "4"},
          {Frequency, "60"},
          {FrequencyEnd, "70"},
          {Sweep, "1"},
          {Phase, "90"},
          {Duty, "25"},
          {Program, "2"}}},
        {"fields kept as they stand hold their decimals and values",
         0,
         {"1.2346\t2.5\t2\t1\t1\t0\t0.125\t1\t2\t1.234\t1.2\t50.125\t60.5\t2\t12.7\t33.33\t01"},
         0,
         {{Value, "1.235"},
          {Interval, "2.5000"},
          {Transition, "2"},
          {RampStart, "0.125"},
          {AmplitudeStart, "1.234"},
          {AmplitudeEnd, "1.2"},
          {Frequency, "50.125"},
          {FrequencyEnd, "60.5"},
          {Sweep, "2"},
          {Phase, "12.7"},
          {Duty, "33.33"},
          {Program, "01"}}},
        {"a field that is no plain number takes its column's form",
         0,
         {"1.5;OUTP OFF\t2abc\tyes\t1x\t0.0\t7\t-1e1\t2\t0\t1.234\tx\t50\t50\t2\t45.9\t33.33\t3;*RST"},
         0,
         {{Value, "1.500"},
          {Interval, "2.0000"},
          {Transition, "0"},
          {Trigger, "1"},
          {Output, "0"},
          {Pause, "7"},
          {RampStart, "-1e1"},
          {AcOn, "2"},
          {AmplitudeStart, "1.234"},
          {AmplitudeEnd, "0.00"},
          {Sweep, "2"},
          {Phase, "45.9"},
          {Duty, "33.33"},
          {Program, "3"}}},
        {"field 9 missing leaves the later columns empty",
         0,
         {"1\t1\t1\t1\t1\t1\t1\t1"},
         0,
         {{AcOn, "1"}, {Program, ""}, {Wave, ""}}},
    };
    // The header is joined with the case's own separator, so comma cases are read from a comma
    // header.
    for (const StepCase& c : cases) {
        DocumentFixture f;
        f.settings.environment.Ivx = c.ivx;
        const QString d = c.ivx == 1 ? "," : "\t";
        QStringList lines{QStringList({"CV", "B", "s"}).join(d)};
        lines += c.steps;
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("s.ivx", lines))) << c.name;
        EXPECT_EQ(f.doc->stepCount(), c.steps.size()) << c.name;
        for (const auto& [column, expected] : c.cells) {
            EXPECT_EQ(f.doc->cells().cell(c.row, column), expected) << c.name << " column " << column;
        }
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << c.name;
    }
}

TEST(SeqFileSteps, BadStepLinesStopTheReadingButKeepTheRowsBefore)
{
    struct Case {
        const char* name;
        QString bad;
        QString message;
    };
    const QList<Case> cases = {
        {"field 2 missing", "1.0", line(3, 307)},
        {"field 3 missing", "1.0\t2", line(3, 308)},
        {"waveform above 18", "1\t1\t1\t0\t1\t0\t0\t1\t19", field(3, 9)},
        {"negative waveform", "1\t1\t1\t0\t1\t0\t0\t1\t-1", field(3, 9)},
        {"waveform carrying a command", "1\t1\t1\t0\t1\t0\t0\t1\t5;OUTP ON", field(3, 9)},
        {"infinite value", "inf\t1\t1", field(3, 1)},
        {"phase not finite", "1\t1\t1\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\tnan", field(3, 15)},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        const QString p = f.writeFile("b.ivx", {Header3, "1\t1\t1", c.bad, "2\t2\t0"});
        EXPECT_TRUE(f.doc->OnOpenDocument(p)) << c.name;
        EXPECT_EQ(f.doc->stepCount(), 1) << c.name;
        EXPECT_EQ(f.notifier.texts(), QStringList{c.message}) << c.name;
        // Row 2 stays empty, showing that nothing from the bad line or the lines after it was
        // taken.
        EXPECT_TRUE(f.doc->cells().cell(1, StepColumn::Value).isEmpty()) << c.name;
        // A plain Save must not cut the file down to the rows read: it asks for a name.
        EXPECT_TRUE(f.doc->pathName().isEmpty()) << c.name;
    }
    // A file read to its end keeps its path, so a plain Save writes back to it.
    DocumentFixture whole;
    const QString p = whole.writeFile("w.ivx", {Header3, "1\t1\t1", "2\t2\t0"});
    ASSERT_TRUE(whole.doc->OnOpenDocument(p));
    EXPECT_EQ(whole.doc->pathName(), p);
}

TEST(SeqFileSteps, StepLimitsByKindAndSpeed)
{
    struct Case {
        int kind;
        QString header;
        int limit;
        int message;
    };
    // Limit and message per kind: Tiv allows 256 steps at J speed but 1024 at F with ms.
    const QList<Case> cases = {
        {MachineKind::Mox, Header3, 1024, 311},     {MachineKind::Lom, "CV\tN\ts", 1024, 311},
        {MachineKind::Narla, "DC\tN\ts", 100, 310}, {MachineKind::Zok, "CV\tN\ts", 99, 315},
        {MachineKind::Sov, "CV\tN\ts", 256, 312},   {MachineKind::Tiv, "CV\tJ\ts", 256, 312},
        {MachineKind::Tiv, "CV\tF\tms", 1024, 309},
    };
    for (const Case& c : cases) {
        DocumentFixture f(c.kind);
        f.writeCatalog({"0", "0", "1\tIvx1\tW\tw.arb"});
        QStringList lines{c.header};
        // The loop runs to the limit inclusive, writing limit + 1 steps, so the last step line is
        // the one refused.
        for (int i = 0; i <= c.limit; ++i) {
            lines << (c.kind == MachineKind::Narla ? "1\t1\t1\t50\t0" : "1\t1\t1\t0\t1\t0\t0\t1\t5");
        }
        // An empty line and a table line come after the steps to show the table is skipped once a
        // step is refused.
        lines << ""
              << "5\tother.arb\tOther";
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("l.ivx", lines))) << c.kind;
        EXPECT_EQ(f.doc->stepCount(), c.limit) << c.kind;
        EXPECT_EQ(f.notifier.texts(), QStringList{T(c.message)}) << c.kind;
        EXPECT_TRUE(f.mismatches.isEmpty()) << c.kind; // the table after the refused line is not read
        EXPECT_TRUE(f.doc->pathName().isEmpty()) << c.kind;
    }
}

TEST(SeqFileSteps, LinesOfAnyLengthAndEncodings)
{
    DocumentFixture f;
    // A UTF-8 file with LF line ends, a value field of 5000 characters and a long extra field.
    const QByteArray value = "0." + QByteArray(5000, '0') + "5";
    // The 5000-digit value 0.000…05 shows with three decimals as 0.000.
    const QByteArray utf8 = "CV\tB\ts\n" + value + "\t1\t1\n2\t1\t0\t0\t1\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\t0\t1\t" +
                            QByteArray(5000, 'x') + "\n\n";
    const QString p = f.path("u.ivx");
    ASSERT_TRUE(text::writeBytes(p, utf8).ok);
    ASSERT_TRUE(f.doc->OnOpenDocument(p));
    EXPECT_EQ(f.doc->stepCount(), 2);
    // The second step keeps its waveform field 1, and the long field after the 17 kept ones is
    // ignored.
    EXPECT_EQ(f.doc->cells().cell(0, StepColumn::Value), "0.000");
    EXPECT_EQ(f.doc->cells().cell(1, StepColumn::Wave), "1");
    EXPECT_TRUE(f.notifier.texts().isEmpty());

    // A number too large for a double is refused like a wrong field, also when
    // it is written out in digits or stands in a field the reader does not keep.
    for (const auto& [big, place] :
         {std::pair<QString, int>{QStringLiteral("1e400\t1\t1"), 1},
          std::pair<QString, int>{QString(400, u'9') + "\t1\t1", 1},
          std::pair<QString, int>{QStringLiteral("1\t1\t1\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t1\t-inf"), 18}}) {
        f.notifier.clear();
        // The place named in the message is field 1 for the value and field 18 for the field after
        // the 17 that are kept.
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("big.ivx", {"CV\tB\ts", "1\t1\t1", big})));
        EXPECT_EQ(f.doc->stepCount(), 1) << big.left(20).toStdString();
        EXPECT_EQ(f.notifier.texts(), QStringList{field(3, place)}) << big.left(20).toStdString();
    }
}

TEST(SeqFileSteps, OtherKindsStepFields)
{
    using namespace StepColumn;
    struct Case {
        int kind;
        QString header;
        QString step;
        QList<QPair<int, QString>> cells;
        QStringList messages;
    };
    // Worked cases: Kev with ms shows the interval with one decimal; Lom step times come out as
    // 2.2 to 2.0, 2.3 to 2.5, 999.8 to 999.5 and -0.4 to -0.5; Duv4w keeps four decimals of the
    // value, 1.23456 to 1.2346.
    const QList<Case> cases = {
        {MachineKind::Sov,
         "CVCC\tN\ts",
         "1\t2\t1\t1\t0\t3.5\t2",
         {{Trigger, "1"}, {Output, "0"}, {Frequency, "3.5000"}, {Sweep, "2"}},
         {}},
        {MachineKind::Kev, "CV\tN\tms", "1\t2\t1", {{Interval, "2.0"}, {Frequency, "0.0000"}, {Sweep, "0"}}, {}},
        {MachineKind::Narla,
         "ACDC\tN\ts",
         "1\t2\t1\t60\t1\t0\t1\t5\t三角波",
         {{Frequency, "60.000"}, {Sweep, "1"}, {RampStart, "5.000"}, {Wave, "三角波"}},
         {}},
        {MachineKind::Narla,
         "AC\tN\ts",
         "1\t2\t1\t60\t1\t0\t1\tnanoWave",
         {{Wave, "正弦波"}},
         {num::format("%s%d%s%s%s", {T(601), 1, T(602), "nanoWave", T(603)})}},
        {MachineKind::Narla, "AC\tN\ts", "1\t2\t1\t60", {}, {line(2, 314)}},
        {MachineKind::Zok, "CV\tN\ts", "1\t2\t7.5\t8", {{RampStart, "7.5"}, {Transition, "0"}, {Trigger, "8"}}, {}},
        {MachineKind::Lom, "CV\tN\ts", "1\t2.2\t1\t1", {{Interval, "2.0"}, {Trigger, "1"}, {Output, "1"}}, {}},
        {MachineKind::Lom, "CV\tN\ts", "1\t2.3\t1", {{Interval, "2.5"}}, {}},
        {MachineKind::Lom, "CV\tN\ts", "1\t999.8\t1", {{Interval, "999.5"}}, {}},
        {MachineKind::Lom, "CV\tN\ts", "1\t-0.4\t1", {{Interval, "-0.5"}}, {}},
        // Found by the fuzz target: a huge step time must not overflow the half-second rounding.
        {MachineKind::Lom, "CV\tN\ts", "1\t6666666666666666666666666666666666666666666.1\t1", {{Value, "1.000"}}, {}},
        {MachineKind::Duv4w,
         "CC\tF\tms",
         "1.23456\t2.5\t1\t0\t0",
         {{Value, "1.2346"}, {Interval, "2.500"}, {Transition, "0"}, {Output, "1"}},
         {}},
    };
    for (const Case& c : cases) {
        DocumentFixture f(c.kind);
        // CurrPlace 2 is set for every kind before loading.
        f.settings.display.CurrPlace = 2;
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("k.ivx", {c.header, c.step}))) << c.step.toStdString();
        for (const auto& [column, expected] : c.cells) {
            EXPECT_EQ(f.doc->cells().cell(0, column), expected) << c.step.toStdString() << " column " << column;
        }
        EXPECT_EQ(f.notifier.texts(), c.messages) << c.step.toStdString();
    }
    // For Tiv at F speed with ms, the first step's time, 12.5, goes into series.SeqTime.
    DocumentFixture fast(MachineKind::Tiv);
    fast.doc->OnOpenDocument(fast.writeFile("f.ivx", {"CV\tF\tms", "1\t12.5\t1", "1\t3\t1"}));
    EXPECT_DOUBLE_EQ(fast.settings.series.SeqTime, 12.5);
}

// ---- Waveform table and the check against the catalogue -------------------------

TEST(SeqFileWaves, MismatchEntries)
{
    // Waveform numbers map to catalogue slots: number 3 to the empty first slot, 4 to slot 2
    // (Bar), and 5 to slot 3 (Held).
    const QStringList catalog = {"0", "1\tIvx2\tBar\tbar.arb", "1\tIvx3\tHeld\theld.arb"};
    struct Case {
        const char* name;
        QStringList waves; // waveform numbers of the steps
        QStringList table; // lines after the empty line
        QList<WaveMismatch> expected;
    };
    // A step with number 5 and no table line expects the factory waveform, but slot 3 holds Held,
    // so a FactoryWave entry is made.
    const QList<Case> cases = {
        {"factory waveform expected, slot holds a user waveform",
         {"5"},
         {},
         {{"3", WaveNames::DefaultWaveNames().at(2), T(169), WaveMismatch::FactoryWave}}},
        {"table names another file", {"4"}, {"4\tfoo.arb\tFoo"}, {{"2", "Foo", "foo.arb", WaveMismatch::UserFile}}},
        {"table matches the catalogue", {"4"}, {"4\tbar.arb\tBar"}, {}},
        {"a used slot without a line gets the factory rule although the table has lines",
         {"4", "5"},
         {"4\tbar.arb\tBar"},
         {{"3", WaveNames::DefaultWaveNames().at(2), T(169), WaveMismatch::FactoryWave}}},
        {"unused slots are not checked", {"0", "2"}, {"5\tx.arb\tX"}, {}},
        {"a factory slot expected factory: nothing", {"3"}, {}, {}},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        f.writeCatalog(catalog);
        // A stale entry is added first to show that each load clears the list before checking.
        f.mismatches.append({"9", "stale", "stale.arb", 0});
        QStringList lines{Header3};
        for (const QString& w : c.waves) {
            lines << "1\t1\t1\t0\t1\t0\t0\t1\t" + w;
        }
        lines << "";
        lines += c.table;
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("w.ivx", lines))) << c.name;
        EXPECT_EQ(f.mismatches.entries(), c.expected) << c.name;
        // The WaveMismatch command is posted only when the list has entries.
        EXPECT_EQ(f.posted, c.expected.isEmpty() ? QList<int>{} : QList<int>{cmd::WaveMismatch}) << c.name;
    }
}

TEST(SeqFileWaves, ListIsClearedAtEveryLoadAndTableLinesAreChecked)
{
    DocumentFixture f;
    f.writeCatalog({"0", "0", "1\tIvx3\tHeld\theld.arb"});
    f.mismatches.append({"9", "stale", "stale.arb", 0});
    ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("n.ivx", {Header3, "1\t1\t1\t0\t1\t0\t0\t1\t5"})));
    EXPECT_TRUE(f.mismatches.isEmpty()); // no table section: nothing checked, nothing stale

    QStringList lines{Header3, "1\t1\t1\t0\t1\t0\t0\t1\t5", ""};
    for (int i = 0; i < 17; ++i) {
        // The 17 table lines carry numbers 4 to 18 and then 4 and 5 again; the 17th is refused
        // with text 458, so only the earlier line for 5 names slot 3.
        lines << num::sprintf("%d\tf%d.arb\tF", 4 + (i % 15), i);
    }
    f.notifier.clear();
    ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("m.ivx", lines)));
    EXPECT_EQ(f.notifier.texts(), QStringList{T(458)});
    EXPECT_EQ(f.mismatches.count(), 1); // slot 3 named by line 2 only (number 5)

    // A table line with fewer than three fields is refused with one message that begins with its
    // file line number, 4.
    for (const QString& bad : {QString("5\tf.arb"), QString("5")}) {
        f.notifier.clear();
        ASSERT_TRUE(f.doc->OnOpenDocument(f.writeFile("p.ivx", {Header3, "1\t1\t1\t0\t1\t0\t0\t1\t5", "", bad})));
        EXPECT_EQ(f.notifier.texts().size(), 1) << bad.toStdString();
        EXPECT_TRUE(f.notifier.last().startsWith("4")) << bad.toStdString();
        // the refused line is not taken: the slot falls to the factory rule
        ASSERT_EQ(f.mismatches.count(), 1);
        EXPECT_EQ(f.mismatches.at(0).kind, WaveMismatch::FactoryWave);
    }
    // A source file with folders is data: the entry keeps it as written.
    for (const QString& path : {QString("../../waves/f.arb"), QString("/home/u/f 1.arb")}) {
        f.notifier.clear();
        ASSERT_TRUE(f.doc->OnOpenDocument(
            f.writeFile("q.ivx", {Header3, "1\t1\t1\t0\t1\t0\t0\t1\t5", "", "5\t" + path + "\tS"})));
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << path.toStdString();
        ASSERT_EQ(f.mismatches.count(), 1);
        // Folders in the source file are kept as written, and the entry is a UserFile mismatch
        // naming S.
        EXPECT_EQ(f.mismatches.at(0), (WaveMismatch{"3", "S", path, WaveMismatch::UserFile}));
    }
}
