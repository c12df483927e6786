// The Mox transfer against the simulated instrument: what goes on the wire,
// what the sheet and the frame keep, and what the run is handed.

#include "TransferFixture.h"
#include "settings/SettingsTexts.h"

#include <QFile>

namespace ivra::test {
namespace {

namespace text = settingstext;

// The step lines of the write, without the selection and state lines.
QStringList stepValueLines(const QStringList& lines)
{
    // Keeps the matching lines in the order they were received, so the test can compare the whole
    // step sequence in one list.
    QStringList out;
    for (const QString& line : lines) {
        // Lines starting with "PROG:EDIT:STEP:VOLT:RAMP" also match the VOLT prefix, so each
        // ramp's start-value line is kept next to its target voltage.
        if (line.startsWith(QLatin1String("PROG:EDIT:STEP:VOLT")) ||
            line.startsWith(QLatin1String("PROG:EDIT:STEP:TIME"))) {
            out << line;
        }
    }
    return out;
}

// Every test here uses the fixture's document, config, transfer, view, notifier and prepared. Each
// one checks both what reached the simulated instrument and what those objects hold afterwards.
class MoxTransferSim : public TransferSimTest {
protected:
    // A step, then a ramp of 2500 s (longer than one step holds in seconds)
    // that starts where the step ended.
    void setLongRampSheet()
    {
        config.mode.bRamp = 0;
        // Column 1 holds the voltage, column 2 the time and column 3 the ramp flag. So the second
        // row ramps from the first row's 1.000 to 10.000 over 2500 s.
        setRows(document->cells(), {{{1, "1.000"}, {2, "1.0000"}, {3, "0"}, {7, "1"}},
                                    {{1, "10.000"}, {2, "2500.0000"}, {3, "1"}, {7, "1"}}});
    }
};

TEST_F(MoxTransferSim, LongRampSplitIntoPiecesOnTheWireAndTheSheetKept)
{
    setLongRampSheet();
    const StepTable before = document->cells();
    ASSERT_EQ(transfer.Write(*document, 3, 0, 1, view), TransferOutcome::Done);
    // The pieces' step times go as their cells write them ("%.3f" of the
    // longest ramp, "%.4f" of the rest).
    EXPECT_EQ(stepValueLines(received()),
              (QStringList{"PROG:EDIT:STEP:VOLT 1.000", "PROG:EDIT:STEP:TIME 1.0000", "PROG:EDIT:STEP:VOLT 4.600,RAMP",
                           "PROG:EDIT:STEP:VOLT:RAMP 1.000", "PROG:EDIT:STEP:TIME 1000.000",
                           "PROG:EDIT:STEP:VOLT 8.200,RAMP", "PROG:EDIT:STEP:VOLT:RAMP 4.600",
                           "PROG:EDIT:STEP:TIME 1000.000", "PROG:EDIT:STEP:VOLT 10.000,RAMP",
                           "PROG:EDIT:STEP:VOLT:RAMP 8.200", "PROG:EDIT:STEP:TIME 500.0000"}));
    // The split exists only on the wire and in the prepared rows. The sheet itself keeps its two
    // rows.
    EXPECT_TRUE(document->cells() == before);
    // The progress range is the four written steps: the plain step plus three ramp pieces.
    // Positions count 1 to 4.
    EXPECT_EQ(view.ranges, QList<int>{4});
    EXPECT_EQ(view.positions, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(view.statuses, (QList<int>{text::Writing, text::Finished}));
    EXPECT_EQ(view.ended, 1);
    // The run gets the rows as written; the program written is the one to run.
    EXPECT_EQ(config.run.RunProgNo, 3);
    EXPECT_EQ(prepared.serial, 1);
    // Row index 3 is the last piece, and column 2 of that row holds its 500-s time.
    EXPECT_EQ(prepared.programSteps, 4);
    EXPECT_EQ(prepared.steps.cell(3, 2), QStringLiteral("500.0000"));
    // 1 s for the first step plus 2500 s for the ramp, unchanged by the split.
    EXPECT_DOUBLE_EQ(prepared.passSeconds, 2501.0);
    EXPECT_EQ(prepared.stepTotal, QStringLiteral("/ 4"));
    // Write stores its three choices in the transfer settings.
    EXPECT_EQ((QList<int>{config.transfer.WriteProgNo, config.transfer.AllDel, config.transfer.RampSplit}),
              (QList<int>{3, 0, 1}));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(MoxTransferSim, LongRampWithoutSplittingWarnsAndCancelEndsIt)
{
    setLongRampSheet();
    // The scripted Cancel answers the long-ramp warning, which appears because RampSplit is 0.
    notifier.script({MessageAnswer::Cancel});
    EXPECT_EQ(transfer.Write(*document, 2, 1, 0, view), TransferOutcome::Cancelled);
    EXPECT_EQ(notifier.texts(), QStringList{text::transferText(text::LongRampWarning)});
    EXPECT_EQ(notifier.icons(), QList<MessageIcon>{MessageIcon::Warning});
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(view.ranges.isEmpty());
    // The choices are kept whatever follows.
    EXPECT_EQ((QList<int>{config.transfer.WriteProgNo, config.transfer.AllDel, config.transfer.RampSplit}),
              (QList<int>{2, 1, 0}));
    // RunProgNo stays at its starting 1 because nothing was handed to the run.
    EXPECT_EQ(config.run.RunProgNo, 1);

    // OK writes the ramp as one step, and asks once only.
    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    setRows(document->cells(), {{{1, "10.000"}, {2, "2500.0000"}, {3, "1"}, {7, "1"}},
                                {{1, "0.000"}, {2, "1200.0000"}, {3, "1"}, {7, "1"}}});
    EXPECT_EQ(transfer.Write(*document, 2, 0, 0, view), TransferOutcome::Done);
    EXPECT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(received().contains(QStringLiteral("PROG:EDIT:STEP:TIME 2500.0000")));
    // Two rows go out as two steps because nothing was split.
    EXPECT_EQ(prepared.programSteps, 2);
}

TEST_F(MoxTransferSim, GroupWriteOfTwoProgramsWithItsScript)
{
    config.mode.bGroup = 1;
    config.mode.Repeat = 2;
    // Each pair is a program and its repeat count, and they become "DO P9,R3;DO P4,R1" in the
    // script. Repeat 2 becomes "DO LOOP L2".
    setGroups(config.mode, {{9, 3}, {4, 1}});
    config.environment.bSeqMsg = 1;
    // Column 18 assigns each row to a program. The first two rows go to program 4 and the last to
    // program 9.
    setRows(document->cells(), {{{1, "1.000"}, {2, "1.0000"}, {7, "1"}, {18, "4"}},
                                {{1, "2.000"}, {2, "1.0000"}, {7, "1"}, {18, "4"}},
                                {{1, "3.000"}, {2, "2.0000"}, {7, "1"}, {18, "9"}}});
    notifier.script({MessageAnswer::Ok});
    ASSERT_EQ(transfer.Write(*document, 1, 0, 1, view), TransferOutcome::Done);
    // With bSeqMsg on, the confirmation lists programs 4 and 9 in the order their rows appear, not
    // in the group's order.
    EXPECT_EQ(notifier.texts(), QStringList{"プログラム4,9のステップを消去します。よろしいですか？"});
    const QStringList lines = received();
    const auto select = [&lines](const char* program) { return lines.indexOf(QString::fromLatin1(program)); };
    ASSERT_GE(select("PROG:NAME \"4\""), 0);
    EXPECT_LT(select("PROG:NAME \"4\""), select("PROG:NAME \"9\""));
    // The script lines come last, after every program's steps.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"SCR:NAME \"CV\"", "SCR:EDIT:TITL \"Ivra-Group\"", "SCR:EDIT \"\"",
                           "SCR:EDIT \"DO LOOP L2;DO P9,R3;DO P4,R1;END LOOP;\""}));
    // The split records one entry per program in row order, so entry 0 is program 4 with its two
    // rows.
    EXPECT_EQ(document->programSplit().count, 2);
    EXPECT_EQ(document->programSplit().entries[0].stepCount, 2);
    EXPECT_EQ(prepared.group(), 1);
    EXPECT_TRUE(prepared.loopTotal.isEmpty());

    // Program 4 holds the first two rows, program 9 the last.
    ProgramReadBack read;
    // A return of 1 means success here. Reading program 9 back shows that it received only the
    // third row.
    ASSERT_EQ(mox.ReadProgram(9, config.mode, read), 1);
    ASSERT_EQ(read.stepCount, 1);
    EXPECT_EQ(read.rows[0][1], QStringLiteral("3.000"));
}

TEST_F(MoxTransferSim, ChecksInTheirOrderWithNothingSent)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
    };
    // Each case must be refused with exactly one message, leaving the sheet untouched and sending
    // nothing.
    const QList<Case> cases = {
        {"no steps", [this] { document->cells().clearAll(); }, text::text(text::NoData)},
        {"a program in two runs",
         [this] {
             config.mode.bGroup = 1;
             setGroups(config.mode, {{1, 1}, {2, 1}});
             // Program 1's rows are separated by a program-2 row.
             setRows(document->cells(), {{{1, "1.000"}, {2, "1.0"}, {18, "1"}},
                                         {{1, "1.000"}, {2, "1.0"}, {18, "2"}},
                                         {{1, "1.000"}, {2, "1.0"}, {18, "1"}}});
         },
         text::text(text::NotContiguous)},
        {"a program number the instrument lacks",
         [this] {
             config.mode.bGroup = 1;
             // Program 40 is outside what the simulated instrument accepts, so the check reports a
             // group mismatch.
             setGroups(config.mode, {{1, 1}, {40, 1}}); // as a file can carry it
             setRows(document->cells(),
                     {{{1, "1.000"}, {2, "1.0"}, {18, "1"}}, {{1, "1.000"}, {2, "1.0"}, {18, "40"}}});
         },
         text::text(text::GroupMismatch)},
        {"more than 1024 rows once split",
         [this] {
             StepTable& t = document->cells();
             t.clearAll();
             // 1020 one-second steps, under the 1024 limit before any splitting.
             for (int r = 0; r < 1020; ++r) {
                 t.setCell(r, 1, QStringLiteral("1.000"));
                 t.setCell(r, 2, QStringLiteral("1.0000"));
                 t.setCell(r, 3, QStringLiteral("0"));
             }
             // Row 7 becomes a 6000-s ramp. In 1000-s pieces it becomes 6 steps, giving 1019 + 6 =
             // 1025 steps, one over the limit named in the message.
             t.setCell(7, 3, QStringLiteral("1"));
             t.setCell(7, 2, QStringLiteral("6000.0000"));
             t.setStepCount(1020);
         },
         QStringLiteral("1024ステップまで有効です。 ( 1025ステップ )")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave bGroup at 1, so it is reset before each setUp. A case that needs
        // grouping sets it again.
        config.mode.bGroup = 0;
        notifier.clear();
        c.setUp();
        const StepTable before = document->cells();
        EXPECT_EQ(transfer.Write(*document, 5, 0, 1, view), TransferOutcome::Refused);
        EXPECT_EQ(notifier.texts(), QStringList{c.message});
        EXPECT_TRUE(document->cells() == before);
        EXPECT_TRUE(received().isEmpty());
    }
    // Even after four refusals nothing reached the view or the run, and the run program is
    // unchanged.
    EXPECT_TRUE(view.ranges.isEmpty());
    EXPECT_EQ(prepared.serial, 0);
    EXPECT_EQ(config.run.RunProgNo, 1);
}

TEST_F(MoxTransferSim, ConfirmationNamesWhatIsErasedAndCancelWritesNothing)
{
    config.environment.bSeqMsg = 1;
    setRows(document->cells(), {{{1, "1.000"}, {2, "1.0000"}, {7, "1"}}});
    // AllDel 1 asks to erase everything. AllDel 0 names only the program being written, here 12.
    for (const auto& [allDel, question] :
         {std::pair{1, text::text(text::EraseAll)},
          std::pair{0, QStringLiteral("プログラム12のステップを消去します。よろしいですか？")}}) {
        notifier.clear();
        notifier.script({MessageAnswer::Cancel});
        EXPECT_EQ(transfer.Write(*document, 12, allDel, 1, view), TransferOutcome::Cancelled);
        EXPECT_EQ(notifier.texts(), QStringList{question});
        EXPECT_EQ(notifier.icons(), QList<MessageIcon>{MessageIcon::Warning});
    }
    EXPECT_TRUE(received().isEmpty());
    // Without the switch there is no question at all.
    config.environment.bSeqMsg = 0;
    notifier.clear();
    EXPECT_EQ(transfer.Write(*document, 12, 0, 1, view), TransferOutcome::Done);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxTransferSim, FailedWriteAtStepNClaimsNothingAndKeepsTheSheet)
{
    // Every state that could leak between plans is reset at the top of each pass: faults,
    // messages, view and sheet.
    for (const auto& [name, plan] : failuresAtStep(3)) {
        SCOPED_TRACE(name);
        simulator().instrument().setFaults({});
        notifier.clear();
        view = RecordingView();
        setLongRampSheet();
        const StepTable before = document->cells();
        faultAtStep(3, plan);
        EXPECT_EQ(transfer.Write(*document, 6, 0, 1, view), TransferOutcome::Failed);
        EXPECT_EQ(notifier.texts().size(), 1); // the driver's own message
        // Plans with a single error must surface the instrument's -222 code in the driver's
        // message.
        if (plan.errors.size() == 1) {
            EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。-222")));
        }
        EXPECT_EQ(view.statuses, (QList<int>{text::Writing, text::Failed}));
        EXPECT_EQ(view.ended, 1);
        EXPECT_TRUE(document->cells() == before);
        EXPECT_EQ(prepared.serial, 0);
        EXPECT_EQ(config.run.RunProgNo, 1);
        // After a failure the link is closed and the transfer is no longer busy, so a later
        // transfer can start.
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(transfer.busy());
    }
}

TEST_F(MoxTransferSim, NothingElseTalksToTheInstrumentWhileATransferRuns)
{
    setLongRampSheet();
    int sendResult = -5;
    TransferOutcome second = TransferOutcome::Done;
    TransferOutcome secondRead = TransferOutcome::Done;
    std::unique_ptr<CMainDoc> other;
    DocumentHost host = hostFor(other);
    // The callback fires mid-write, at position 2. Everything it attempts must be turned away
    // without reaching the wire.
    view.onStep = [&](int position) {
        if (position == 2) {
            QString reply;
            sendResult = mox.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0);
            second = transfer.Write(*document, 4, 0, 1, view);
            secondRead = transfer.Read(host, 4, view);
        }
    };
    ASSERT_EQ(transfer.Write(*document, 3, 0, 1, view), TransferOutcome::Done);
    EXPECT_EQ(sendResult, 0);
    EXPECT_EQ(second, TransferOutcome::Busy);
    EXPECT_EQ(secondRead, TransferOutcome::Busy);
    // The refused Read never asked the host to create a document.
    EXPECT_EQ(other, nullptr);
    EXPECT_FALSE(received().contains(QStringLiteral("OUTP?")));
    EXPECT_EQ(received().count(QStringLiteral("PROG:NAME \"4\"")), 0);
    EXPECT_EQ(view.ranges.size(), 1);
    EXPECT_EQ(notifier.texts().size(), 1); // the driver's busy message
}

// A sequence file whose steps are all in the forms the instrument gives back.
QString roundTripFile()
{
    // IVRA_TEST_DIR is a string literal that is joined to the relative path at compile time.
    return QStringLiteral(IVRA_TEST_DIR "/fixtures/mox-readback.ivx");
}

TEST_F(MoxTransferSim, ReadBackIntoANewDocumentSavesTheFileItCameFrom)
{
    // These steps first prove the fixture already saves to the same bytes. Any difference after
    // the round trip must therefore come from the write or the read.
    QFile original(roundTripFile());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    ASSERT_TRUE(document->OnOpenDocument(roundTripFile()));
    const QString resaved = folder.filePath(QStringLiteral("resaved.ivx"));
    ASSERT_TRUE(document->OnSaveDocument(resaved));
    QFile check(resaved);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    ASSERT_EQ(check.readAll(), bytes) << "the fixture is not in its saved form";

    ASSERT_EQ(transfer.Write(*document, 7, 0, 1, view), TransferOutcome::Done);
    const MoxModeSettings written = config.mode;
    config.mode.Unit = 0; // the frame's mode changes before the read
    config.mode.Repeat = 99;
    config.mode.bAc = 0;

    std::unique_ptr<CMainDoc> target;
    DocumentHost host = hostFor(target);
    view = RecordingView();
    // The read creates its document through the host and shows it once.
    ASSERT_EQ(transfer.Read(host, 7, view), TransferOutcome::Done);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(config.transfer.ReadProgNo, 7);
    EXPECT_EQ(config.run.RunProgNo, 7);
    EXPECT_EQ(config.mode.Unit, written.Unit);
    EXPECT_EQ(config.mode.Repeat, written.Repeat);
    // The serial reaches 2 because the write handed the run its rows first and the read handed
    // them again.
    EXPECT_EQ(prepared.serial, 2);
    EXPECT_TRUE(prepared.automaticRange);
    EXPECT_EQ(prepared.programSteps, document->stepCount());

    const QString readBack = folder.filePath(QStringLiteral("readback.ivx"));
    ASSERT_TRUE(target->OnSaveDocument(readBack));
    QFile saved(readBack);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(MoxTransferSim, EmptyProgramReadsAsAnEmptyDocument)
{
    // The document the read lands in still holds rows in milliseconds.
    std::unique_ptr<CMainDoc> target;
    DocumentHost host = hostFor(target);
    // The replacement document starts with rows, so the test can see that the read clears them
    // rather than merging.
    host.createDocument = [this, &target] {
        target = makeDocument();
        setRows(target->cells(), {{{1, "1.000"}, {2, "500.0"}}, {{1, "2.000"}, {2, "250.0"}}});
        return target.get();
    };
    config.mode.Unit = 0;
    ASSERT_EQ(transfer.Read(host, 11, view), TransferOutcome::Done);
    EXPECT_EQ(target->stepCount(), 0);
    EXPECT_TRUE(target->cells() == StepTable());
    // An empty program still sets Unit to 1 in the frame's mode.
    EXPECT_EQ(config.mode.Unit, 1);
    EXPECT_EQ(prepared.programSteps, 0);
    EXPECT_EQ(prepared.stepTotal, QStringLiteral("/ 0"));
}

TEST_F(MoxTransferSim, ReadThatFailsLeavesTheNewEmptyDocument)
{
    std::unique_ptr<CMainDoc> target;
    DocumentHost host = hostFor(target);
    sim::FaultPlan drop;
    // Dropping the loop query makes the read fail after its document has been created.
    drop.dropOn = {true, "PROG:EDIT:LOOP?"};
    simulator().instrument().setFaults(drop);
    const MoxModeSettings before = config.mode;
    EXPECT_EQ(transfer.Read(host, 2, view), TransferOutcome::Failed);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->stepCount(), 0);
    EXPECT_EQ(shown, 1); // its empty views are shown
    EXPECT_EQ(view.statuses, QList<int>{text::Waiting});
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(config.mode.Unit, before.Unit);
    // The chosen read program is stored even though the read failed, but the run program and the
    // run hand-off stay unchanged.
    EXPECT_EQ(config.transfer.ReadProgNo, 2);
    EXPECT_EQ(config.run.RunProgNo, 1);
    EXPECT_EQ(prepared.serial, 0);

    // The save question answered Cancel: nothing happens at all.
    host.closeDocuments = [] { return false; };
    target.reset();
    EXPECT_EQ(transfer.Read(host, 3, view), TransferOutcome::Cancelled);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(config.transfer.ReadProgNo, 2);
}

TEST_F(MoxTransferSim, GroupRunStartsTheScriptOfTheWrittenMode)
{
    config.mode.bGroup = 1;
    config.mode.Mode = 1; // CC
    setGroups(config.mode, {{2, 1}});
    setRows(document->cells(), {{{1, "0.100"}, {2, "1.0000"}, {7, "1"}, {18, "2"}}});
    ASSERT_EQ(transfer.Write(*document, 1, 0, 1, view), TransferOutcome::Done);
    // The run must follow the mode recorded at write time in prepared.settings, not the frame's
    // current mode.
    config.mode.Mode = 0; // the mode dialog switched back to CV without a new write
    clearTranscript();

    QString current;
    QString voltage;
    config.monitor.File = 0;
    // Every run argument comes from prepared, so the CC script that was written is the one
    // started.
    ASSERT_EQ(mox.Run(current, voltage, prepared.group(), prepared.settings.SeqMode2, prepared.settings.m_nVoltResponce,
                      prepared.settings.m_nCurrResponce, prepared.settings.Mode, prepared.runConfig(config)),
              1)
        << notifier.texts().join(u'|').toStdString();
    const QStringList lines = received();
    EXPECT_TRUE(lines.contains(QStringLiteral("FUNC:MODE CC")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SCR:NAME \"CC\"")));
    EXPECT_FALSE(lines.contains(QStringLiteral("SCR:NAME \"CV\"")));
    int questionable = 0;
    EXPECT_EQ(mox.Stop(questionable, config.run), 1);
}

} // namespace
} // namespace ivra::test
