// Writing the sequence text file: exact bytes, the defaults written into empty
// cells, refusals and failures, and byte-identical round trips for every kind.

#include "DocumentFixture.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::DocumentFixture;

namespace {

QString T(int n)
{
    return SeqTexts::text(n);
}

void setRow(StepTable& t, int row, const QList<QPair<int, QString>>& cells)
{
    for (const auto& [column, text] : cells) {
        t.setCell(row, column, text);
    }
}

} // namespace

TEST(SeqFileSave, ExactBytesAndDefaultsWrittenBack)
{
    using namespace StepColumn;
    DocumentFixture f;
    f.writeCatalog({"0", "0", "1\tIvx3\t波形A\twave-a.arb"});
    StepTable& t = f.doc->cells();
    setRow(t, 0, {{Value, "1.000"}, {Interval, "2.0000"}, {Transition, "1"}});
    setRow(t, 1, {{Value, "-2.500"}, {Wave, "5"}, {AcOn, "1"}}); // step time, flags, ramp start left empty
    t.setStepCount(2);
    ASSERT_TRUE(f.doc->OnSaveDocument(f.path("x.ivx")));
    EXPECT_TRUE(f.notifier.texts().isEmpty());
    const QByteArray expected = "CV\tB\ts\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
                                "1.000\t2.0000\t1\t0\t1\t0\t0.000\t0\t0\t0.00\t0.00\t50.00\t50.00\t0\t0\t50.0\t1\r\n"
                                "-2.500\t0.0000\t0\t0\t1\t0\t1.000\t1\t5\t0.00\t0.00\t50.00\t50.00\t0\t0\t50.0\t1\r\n"
                                "\r\n"
                                "5\twave-a.arb\t" +
                                text::encodeCp932(QStringLiteral("波形A")).value() + "\r\n";
    EXPECT_EQ(f.bytes(f.path("x.ivx")), expected);
    // The writer's defaults are now in the document too.
    for (const auto& [column, text] : QList<QPair<int, QString>>{{AmplitudeStart, "0.00"},
                                                                 {AmplitudeEnd, "0.00"},
                                                                 {Frequency, "50.00"},
                                                                 {FrequencyEnd, "50.00"},
                                                                 {Sweep, "0"},
                                                                 {Phase, "0"},
                                                                 {Duty, "50.0"},
                                                                 {Wave, "0"},
                                                                 {RampStart, "0.000"}}) {
        EXPECT_EQ(t.cell(0, column), text) << column;
    }
    EXPECT_EQ(t.cell(1, RampStart), "1.000");
}

TEST(SeqFileSave, HeaderFormsOfTheOptions)
{
    DocumentFixture f;
    f.settings.environment.Ivx = 1;
    MoxModeSettings& m = f.settings.mode;
    m.Mode = 3;
    m.SeqMode2 = 1;
    m.Unit = 2;
    m.bInf = 1;
    m.bTrig = 1;
    m.bGroup = 1;
    m.nGrpCount = 2;
    m.nGrpRun = {3, 4};
    m.nGrpRepeat = {5, 6};
    setRow(f.doc->cells(), 0, {{StepColumn::Value, "1.000"}});
    f.doc->cells().setStepCount(1);
    ASSERT_TRUE(f.doc->OnSaveDocument(f.path("h.ivx")));
    EXPECT_EQ(f.bytes(f.path("h.ivx")).split('\n').value(0),
              QByteArray("CR,U,min,0,1,0,0,0,0,0,0,0,0,0,0,1,2,3,5,4,6\r"));
}

TEST(SeqFileSave, RowsWithoutValueAreSkippedAndEmptySequencesNotWritten)
{
    DocumentFixture f;
    StepTable& t = f.doc->cells();
    for (int r : {0, 1, 3}) {
        setRow(t, r, {{StepColumn::Value, "1.000"}, {StepColumn::Interval, "1.0000"}, {StepColumn::Transition, "0"}});
    }
    t.setStepCount(4); // row 2 has no value
    ASSERT_TRUE(f.doc->OnSaveDocument(f.path("s.ivx")));
    DocumentFixture g;
    ASSERT_TRUE(g.doc->OnOpenDocument(f.path("s.ivx")));
    EXPECT_EQ(g.doc->stepCount(), 3);

    // No steps: message 302, nothing written, an existing file kept as it
    // was, the document's name kept.
    DocumentFixture e;
    e.doc->setModified();
    ASSERT_TRUE(e.doc->OnSaveDocument(e.path("e.ivx")));
    EXPECT_FALSE(QFile::exists(e.path("e.ivx")));
    EXPECT_FALSE(e.doc->isModified());
    EXPECT_EQ(e.notifier.texts(), QStringList{T(302)});
    EXPECT_TRUE(e.doc->pathName().isEmpty());

    const QByteArray real = f.bytes(f.path("s.ivx"));
    e.notifier.clear();
    ASSERT_TRUE(e.doc->OnSaveDocument(f.path("s.ivx")));
    EXPECT_EQ(f.bytes(f.path("s.ivx")), real);
    EXPECT_EQ(e.notifier.texts(), QStringList{T(302)});
}

TEST(SeqFileSave, FailuresAreReportedAndNothingIsReplaced)
{
    DocumentFixture f;
    setRow(f.doc->cells(), 0, {{StepColumn::Value, "1.000"}});
    f.doc->cells().setStepCount(1);
    f.doc->setModified();
    f.mismatches.append({"3", "n", "p", 0});
    // Message 304 names the system's reason on a line of its own: a missing
    // folder, a folder that is a file.
    f.writeFile("plain", {"a file"});
    for (const char* name : {"no/such/folder/x.ivx", "plain/x.ivx"}) {
        f.notifier.clear();
        EXPECT_FALSE(f.doc->OnSaveDocument(f.path(name)));
        const QStringList shown = f.notifier.texts();
        ASSERT_EQ(shown.size(), 2) << name;
        QFile direct(f.path(name)); // the system's word for the same failure
        ASSERT_FALSE(direct.open(QIODevice::WriteOnly));
        EXPECT_EQ(shown[0], T(304) + u'\n' + direct.errorString());
        EXPECT_EQ(shown[1], T(303));
        EXPECT_TRUE(f.doc->isModified());
        EXPECT_EQ(f.mismatches.count(), 1);
    }

    // A catalogue entry that would break the waveform line refuses the save and keeps the old file.
    const QString p = f.writeFile("keep.ivx", {"old"});
    for (const QString& bad : {QString("1\tIvx\tName\tw,1.arb"), QString("1\tIvx\tN,ame\tw.arb")}) {
        f.settings.environment.Ivx = 1;
        f.writeCatalog({bad});
        f.doc->cells().setCell(0, StepColumn::Wave, "3");
        f.notifier.clear();
        EXPECT_FALSE(f.doc->OnSaveDocument(p)) << bad.toStdString();
        EXPECT_EQ(f.notifier.texts().size(), 2) << bad.toStdString();
        EXPECT_EQ(f.bytes(p), QByteArray("old\r\n"));
    }
    // A success clears the mismatch list.
    f.writeCatalog({});
    ASSERT_TRUE(f.doc->OnSaveDocument(p));
    EXPECT_TRUE(f.mismatches.isEmpty());
}

// The catalogue's source file is data: a full path goes into the waveform line
// as written. A title that would name a copy outside the folder makes its line
// untrusted, so the slot counts as factory and gets no line.
TEST(SeqFileSave, SourcePathsAreKeptAndUntrustedLinesLeftOut)
{
    DocumentFixture f;
    f.settings.environment.Ivx = 0;
    f.writeCatalog({"1\tIvx1\tRamp\t/home/u/waves/ramp 1.arb", "1\t../Ivx2\tOut\tout.arb"});
    setRow(f.doc->cells(), 0, {{StepColumn::Value, "1.000"}, {StepColumn::Wave, "3"}});
    setRow(f.doc->cells(), 1, {{StepColumn::Value, "2.000"}, {StepColumn::Wave, "4"}});
    f.doc->cells().setStepCount(2);
    const QString p = f.path("paths.ivx");
    ASSERT_TRUE(f.doc->OnSaveDocument(p)) << f.notifier.texts().join(u'|').toStdString();
    const QByteArray bytes = f.bytes(p);
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n3\t/home/u/waves/ramp 1.arb\tRamp\r\n")) << bytes.toStdString();
}

// What the reader checked is not checked again on the next save; a cell changed
// since, or a form changed by the settings, is. A plain number in a field the
// file keeps as written stays as it is.
TEST(SeqFileSave, CellsChangedAfterReadingAreFormattedAgain)
{
    using namespace StepColumn;
    DocumentFixture f;
    const QString p =
        f.writeFile("r.ivx", {"CV\tB\ts\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0",
                              "1.000\t2.0000\t1\t0\t1\t0\t0.000\t0\t0\t0.00\t0.00\t50.00\t50.00\t0\t0\t50.0\t1",
                              "-2.500\t1.0000\t0\t0\t1\t0\t1.000\t1\t5\t0.00\t0.00\t50.00\t50.00\t0\t0\t50.0\t1"});
    ASSERT_TRUE(f.doc->OnOpenDocument(p));
    StepTable& t = f.doc->cells();
    t.setCell(0, Value, QStringLiteral("1.5"));
    t.setCell(0, Duty, QStringLiteral("07"));
    t.setCell(0, Phase, QStringLiteral("12.7"));
    t.setCell(1, Phase, QStringLiteral("90x"));
    ASSERT_TRUE(f.doc->OnSaveDocument(f.path("a.ivx")));
    EXPECT_EQ(f.bytes(f.path("a.ivx")).split('\n').value(1),
              "1.500\t2.0000\t1\t0\t1\t0\t0.000\t0\t0\t0.00\t0.00\t50.00\t50.00\t0\t12.7\t07\t1\r");
    EXPECT_EQ(t.cell(1, Phase), "90");

    // Resistance mode writes values with four decimals.
    f.settings.mode.Mode = 3;
    ASSERT_TRUE(f.doc->OnSaveDocument(f.path("b.ivx")));
    const QList<QByteArray> lines = f.bytes(f.path("b.ivx")).split('\n');
    EXPECT_TRUE(lines.value(1).startsWith("1.5000\t2.0000\t")) << lines.value(1).toStdString();
    EXPECT_TRUE(lines.value(2).startsWith("-2.5000\t1.0000\t")) << lines.value(2).toStdString();

    // A waveform number changed to one out of range is refused, not copied.
    t.setCell(1, Wave, QStringLiteral("19"));
    f.notifier.clear();
    EXPECT_FALSE(f.doc->OnSaveDocument(f.path("c.ivx")));
    EXPECT_EQ(f.notifier.texts().value(0), SeqTexts::fieldMessage(3, 9));
}

// A sequence built with the document's own operations, saved, read into a new
// document and saved again, gives the same bytes, for every kind's forms.
TEST(SeqFileSave, RoundTripIsByteIdentical)
{
    using namespace StepColumn;
    struct Case {
        const char* name;
        int kind;
        std::function<void(ConfigSettings&)> setup;
    };
    const QList<Case> cases = {
        {"Mox seconds, comma, groups", MachineKind::Mox,
         [](ConfigSettings& s) {
             s.environment.Ivx = 1;
             s.mode.bGroup = 1;
             s.mode.nGrpCount = 3;
             s.mode.Repeat = 12;
         }},
        {"Mox ms, CC unipolar", MachineKind::Mox,
         [](ConfigSettings& s) {
             s.mode.Unit = 0;
             s.mode.Mode = 1;
             s.mode.SeqMode2 = 1;
         }},
        {"Mox CR values with four decimals", MachineKind::Mox, [](ConfigSettings& s) { s.mode.Mode = 3; }},
        {"Mox settings outside their ranges", MachineKind::Mox,
         [](ConfigSettings& s) {
             s.mode.bTrig = 2;
             s.mode.Repeat = 0;
             s.mode.bGroup = 1;
             s.mode.nGrpCount = 40;
             s.mode.m_nVoltResponce = -3;
         }},
        {"Sov CVCC", MachineKind::Sov,
         [](ConfigSettings& s) {
             s.series.bCv = 1;
             s.series.CvVal = 1.25;
         }},
        {"Kev CCCV fast", MachineKind::Kev,
         [](ConfigSettings& s) {
             s.mode.Mode = 1;
             s.series.bCc = 1;
             s.series.SeqMode = 1;
         }},
        {"Tiv third speed min", MachineKind::Tiv,
         [](ConfigSettings& s) {
             s.series.SeqMode = 2;
             s.series.Unit2 = 1;
         }},
        {"Duv3w CP", MachineKind::Duv3w, [](ConfigSettings& s) { s.mode.Mode = 2; }},
        {"Duv4w CC fast", MachineKind::Duv4w,
         [](ConfigSettings& s) {
             s.mode.Mode = 1;
             s.series.SeqMode = 1;
         }},
        {"Narla ACS", MachineKind::Narla, [](ConfigSettings& s) { s.series.Acs = 1; }},
        {"Narla ACDC", MachineKind::Narla, [](ConfigSettings& s) { s.mode.Mode = 2; }},
        {"Narla DC", MachineKind::Narla, [](ConfigSettings& s) { s.mode.Mode = 1; }},
        {"Lom seconds", MachineKind::Lom, [](ConfigSettings&) {}},
        {"Zok CR", MachineKind::Zok, [](ConfigSettings& s) { s.mode.Mode = 3; }},
    };
    for (const Case& c : cases) {
        DocumentFixture f(c.kind);
        f.writeCatalog({"1\tIvx1\tOne\tone.arb", "0", "1\tIvx3\tThree\tthree.arb"});
        c.setup(f.settings);
        CMainDoc& doc = *f.doc;
        StepTable& t = doc.cells();
        // Typed rows, as the sheet leaves them (some cells empty).
        setRow(t, 0,
               {{Value, "1.500"},
                {Interval, "2.0000"},
                {Transition, "1"},
                {Trigger, "1"},
                {Wave, "3"},
                {AcOn, "1"},
                {Frequency, "60.00"}});
        setRow(t, 1,
               {{Value, "2.250"},
                {Interval, "0.5000"},
                {Transition, "0"},
                {Output, "0"},
                {Wave, "5"},
                {Pause, "1"},
                {Program, "2"}});
        setRow(t, 2, {{Value, "-1.000"}, {Interval, "3.3000"}});
        if (c.kind == MachineKind::Narla) {
            t.setCell(0, Wave, "三角波");
            t.setCell(1, Wave, "正弦波");
            t.setCell(2, Wave, "任意2");
        }
        t.setStepCount(3);
        // Copy two rows to the end and move one of them.
        doc.CopyRows(1, 2);
        doc.PasteRows(4);
        doc.MoveRow(4, 5);
        t.setStepCount(6);
        doc.UpdateCumulativeTimes(0);

        const QString first = f.path("first.ivx");
        ASSERT_TRUE(doc.OnSaveDocument(first)) << c.name;
        ConfigSettings saved = f.settings;

        DocumentFixture g(c.kind);
        g.settings.environment.Ivx = f.settings.environment.Ivx;
        g.writeCatalog({"1\tIvx1\tOne\tone.arb", "0", "1\tIvx3\tThree\tthree.arb"});
        g.settings.display = saved.display;
        ASSERT_TRUE(g.doc->OnOpenDocument(first)) << c.name;
        const QString second = g.path("second.ivx");
        ASSERT_TRUE(g.doc->OnSaveDocument(second)) << c.name;
        EXPECT_EQ(f.bytes(first), g.bytes(second)) << c.name;
        EXPECT_EQ(g.doc->stepCount(), 5) << c.name; // row 4 was moved away, so it has no value
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << c.name << f.notifier.last().toStdString();
        EXPECT_TRUE(g.notifier.texts().isEmpty()) << c.name << g.notifier.last().toStdString();
        EXPECT_EQ(g.settings.mode.Mode, saved.mode.Mode) << c.name;
        EXPECT_EQ(g.settings.mode.bGroup, saved.mode.bGroup) << c.name;
        EXPECT_EQ(g.settings.series.SeqMode, saved.series.SeqMode) << c.name;
    }
}

// The fixture files (also the fuzz target's seeds) load without a message and
// come back byte-identical from a second save.
TEST(SeqFileSave, FixturesRoundTrip)
{
    struct Case {
        const char* file;
        int kind;
        int steps;
    };
    for (const Case& c :
         {Case{"mox-full.ivx", MachineKind::Mox, 3}, Case{"mox-groups-comma.ivx", MachineKind::Mox, 2},
          Case{"mox-short-lines.ivx", MachineKind::Mox, 3}, Case{"narla-acdc.ivx", MachineKind::Narla, 2},
          Case{"sov-cvcc-fast.ivx", MachineKind::Sov, 2}}) {
        const QString fixture = QStringLiteral(IVRA_TEST_DIR "/fixtures/") + c.file;
        DocumentFixture f(c.kind);
        f.writeCatalog({"0", "0", "1\tIvx3\t波形A\twave-a.arb"});
        ASSERT_TRUE(f.doc->OnOpenDocument(fixture)) << c.file;
        EXPECT_EQ(f.doc->stepCount(), c.steps) << c.file;
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << c.file << f.notifier.last().toStdString();
        ASSERT_TRUE(f.doc->OnSaveDocument(f.path("1.ivx"))) << c.file;
        ASSERT_TRUE(f.doc->OnOpenDocument(f.path("1.ivx"))) << c.file;
        ASSERT_TRUE(f.doc->OnSaveDocument(f.path("2.ivx"))) << c.file;
        EXPECT_EQ(f.bytes(f.path("1.ivx")), f.bytes(f.path("2.ivx"))) << c.file;
    }
    // The file the program writes from a canonical fixture is the fixture
    // itself; so is a hand-edited file whose decimals, sweep and transition
    // values the program never writes itself.
    for (const char* name : {"mox-full.ivx", "mox-hand-edited.ivx"}) {
        DocumentFixture f;
        f.writeCatalog({"0", "0", "1\tIvx3\t波形A\twave-a.arb"});
        const QString fixture = QStringLiteral(IVRA_TEST_DIR "/fixtures/") + QLatin1String(name);
        ASSERT_TRUE(f.doc->OnOpenDocument(fixture)) << name;
        ASSERT_TRUE(f.doc->OnSaveDocument(f.path("again.ivx"))) << name;
        EXPECT_EQ(f.bytes(f.path("again.ivx")), f.bytes(fixture)) << name;
    }
}
