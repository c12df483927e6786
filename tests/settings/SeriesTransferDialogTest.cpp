// The transfer dialogs of the Sov, Tiv, Duv3w, Kev, Zok and Duv4w series
// offscreen against the simulator in each series' dialect: a write of a
// sequence with ramps, line by line on the wire, and its read-back into a new
// document; the link dropped and an instrument error at the second step (the
// status "エラー", nothing claimed written, the document as it was).

#include "SeriesFixture.h"
#include "config/MachineKind.h"
#include "document/StepWaveTables.h"
#include "instrument-narla/NarlaRows.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/narla/CNarla.h"
#include "instrument/zok/CZok.h"
#include "platform/NumberText.h"
#include "settings/NarlaWaveBanks.h"
#include "settings/gui/CSeqTransmitDlg.h"
#include "settings/gui/CSeqTransmitDlg2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <vector>

namespace ivra::test {
namespace {

// One series under test: how to start its simulator, build its driver and set up the frame, the
// sheet to write, and what the wire and the read-back must show.
struct SeriesCase {
    const char* name;
    int kind;
    const char* dialect;
    const char* model;
    // Builds the series' program driver on the session's wire. The SCPI builder also hands the
    // frame settings on by pointer.
    std::function<std::unique_ptr<ProgramRole>(DriverLink&, const ConfigSettings&)> driver;
    std::function<void(ConfigSettings&)> settings; // the frame's settings for the write
    std::function<StepTable()> sheet;
    QStringList written;      // the lines of the write, in order
    std::vector<int> columns; // the cells the read-back fills besides the step time
    QByteArray secondStep;    // the line of step 2, where the faults strike
    int runProgram;           // RunProgNo after the write (1: unchanged)
};

// Builds a legacy-command driver from the link alone; the settings are not used.
template <typename Driver> std::unique_ptr<ProgramRole> legacy(DriverLink& link, const ConfigSettings&)
{
    return std::make_unique<Driver>(link);
}
// Builds an SCPI-style driver and points it at the frame settings, so the config passed in must
// outlive the driver. The fixture's own config member does.
template <typename Driver> std::unique_ptr<ProgramRole> scpi(DriverLink& link, const ConfigSettings& config)
{
    auto driver = std::make_unique<Driver>(link);
    driver->setFrameSettings(&config);
    return driver;
}

// The six cases are built once in a function-local static, so the reference handed to ValuesIn
// stays valid for the whole run.
const std::vector<SeriesCase>& cases()
{
    static const std::vector<SeriesCase> all = {
        {"Sov",
         MachineKind::Sov,
         "legacy",
         "SOV20-5",
         legacy<CSov>,
         [](ConfigSettings& c) {
             c.mode.Mode = 0;
             c.mode.Unit = 1;
             // Program 3 shows up in both the SEQUENCE and PROGRAM lines of the expected Sov
             // write.
             c.transfer.WriteProgNo = c.transfer.ReadProgNo = 3;
             c.series.Memory = 1;
         },
         [] {
             // Each expected STEP line carries a row's cells in the series' order. Row 1 gives
             // 5.000 from column 1, 0 from column 3, the 1s from columns 6 and 7 and 1.0000
             // seconds from column 2. The 2 in the SEQUENCE line is the repeat the test types into
             // the dialog.
             return tableOf({{{1, "5.000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                             {{1, "10.000"}, {2, "2.5000"}, {3, "1"}, {6, "0"}, {7, "1"}},
                             {{1, "0.000"}, {2, "0.5000"}, {3, "1"}, {6, "0"}, {7, "0"}}});
         },
         {"IDN?", "EXECUTE 0", "NEWSEQ 1,2", "SEQUENCE 3,3,2,0,0", "PROGRAM 3", "STEP 1,0,5.000V, ,1A,1,1,0,1.0000S",
          "ERR?", "STEP 2,1,10.000V, ,1A,0,1,0,2.5000S", "ERR?", "STEP 3,1,0.000V, ,1A,0,0,0,0.5000S", "ERR?",
          "FSAVE 0"},
         {1, 3, 6, 7},
         "STEP 2",
         1},
        {"Tiv",
         MachineKind::Tiv,
         "legacy",
         "TIV35-3",
         legacy<CTiv>,
         [](ConfigSettings& c) {
             // The Tiv case sets no program number, and its expected lines name program 1.
             c.mode.Mode = 1;
             c.mode.Unit = 1;
             c.series.Memory = 1;
         },
         [] {
             return tableOf({{{1, "1.000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                             {{1, "2.500"}, {2, "1.5000"}, {3, "1"}, {6, "0"}, {7, "1"}},
                             {{1, "0.500"}, {2, "0.5000"}, {3, "1"}, {6, "0"}, {7, "0"}}});
         },
         {"IDN?", "EXECUTE 0", "NEWSEQ 2,2", "SEQUENCE 1,1,2,0,0", "PROGRAM 1", "STEP 1,0,1.000A,1,1,0,1.0000S", "ERR?",
          "STEP 2,1,2.500A,0,1,0,1.5000S", "ERR?", "STEP 3,1,0.500A,0,0,0,0.5000S", "ERR?", "FSAVE 0"},
         {1, 3, 6, 7},
         "STEP 2",
         1},
        {"Duv3w",
         MachineKind::Duv3w,
         "legacy",
         "DUV300-3W",
         legacy<CDuv>,
         [](ConfigSettings& c) {
             // The Duv3w's expected write has no EXECUTE or FSAVE, and it checks for errors after
             // SEQUENCE as well as after each step.
             c.mode.Mode = 3;
             c.mode.Unit = 1;
         },
         [] {
             return tableOf({{{1, "5.0000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                             {{1, "10.0000"}, {2, "2.0000"}, {3, "1"}, {6, "0"}, {7, "1"}},
                             {{1, "2.5000"}, {2, "0.5000"}, {3, "1"}, {6, "0"}, {7, "0"}}});
         },
         {"IDN?", "NEWSEQ 4,2", "SEQUENCE 1,1,2,0,0", "ERR?", "PROGRAM 1", "STEP 1,0,5.0000,1.0000S,1,1,0,0", "ERR?",
          "STEP 2,1,10.0000,2.0000S,0,1,0,0", "ERR?", "STEP 3,1,2.5000,0.5000S,0,0,0,0", "ERR?"},
         {1, 3, 6, 7},
         "STEP 2",
         1},
        {"Kev",
         MachineKind::Kev,
         "legacy",
         "KEV20-10",
         legacy<CKev>,
         [](ConfigSettings& c) {
             c.mode.Mode = 0;
             c.mode.Unit = 0;
             c.series.bCv = 1;
             c.transfer.WriteProgNo = c.transfer.ReadProgNo = 2;
         },
         [] {
             // The Kev's step lines add columns 4 and 5 to the others. With Unit 0 set here, the
             // step time 100.0 of column 2 goes out as 100.0MS.
             return tableOf({{{1, "12.000"}, {2, "100.0"}, {3, "0"}, {4, "1.0000"}, {5, "0"}, {6, "1"}, {7, "1"}},
                             {{1, "6.000"}, {2, "300.0"}, {3, "1"}, {4, "2.5000"}, {5, "1"}, {6, "0"}, {7, "1"}},
                             {{1, "9.000"}, {2, "200.0"}, {3, "1"}, {4, "2.0000"}, {5, "0"}, {6, "0"}, {7, "0"}}});
         },
         {"IDN?", "EXECUTE 0", "NEWSEQ 3,1", "SEQUENCE 2,2,2,0,0", "PROGRAM 2",
          "STEP 1,0,12.000V,0,1.0000A,1,1,0,100.0MS", "ERR?", "STEP 2,1,6.000V,1,2.5000A,0,1,0,300.0MS", "ERR?",
          "STEP 3,1,9.000V,0,2.0000A,0,0,0,200.0MS", "ERR?"},
         {1, 3, 4, 5, 6, 7},
         "STEP 2",
         1},
        {"Zok",
         MachineKind::Zok,
         "zok",
         nullptr,
         scpi<CZok>,
         [](ConfigSettings& c) {
             c.mode.Mode = 0;
             c.mode.Unit = 1;
             c.protection.LimitPower = 500;
             // Each Zok step line sends columns 1, 8, 4, 6 and 2 in that order, so row 1 gives
             // 12.000, 2.500, 500.0, 13.200, 1.500. PROG:REP 2 is the typed repeat. Program 5
             // names the program and is the RunProgNo the write must leave.
             c.transfer.WriteProgNo = c.transfer.ReadProgNo = 5;
         },
         [] {
             // Column 1 the voltage of a CV step, 8 its current, 6 its OVP, 4 the power limit.
             return tableOf(
                 {{{1, "12.000"}, {2, "1.500"}, {3, "0"}, {4, "500.0"}, {6, "13.200"}, {7, "1"}, {8, "2.500"}},
                  {{1, "6.000"}, {2, "2.000"}, {3, "0"}, {4, "500.0"}, {6, "6.600"}, {7, "1"}, {8, "1.000"}},
                  {{1, "3.000"}, {2, "0.500"}, {3, "0"}, {4, "500.0"}, {6, "3.300"}, {7, "1"}, {8, "0.500"}}});
         },
         {"*IDN?", "OUTP:PROT:CLE", "*CLS", "PROG:NAME 5", "PROG:DEL", "PROG:STEP1:INS 12.000,2.500,500.0,13.200,1.500",
          "SYST:ERR?", "PROG:STEP2:INS 6.000,1.000,500.0,6.600,2.000", "SYST:ERR?",
          "PROG:STEP3:INS 3.000,0.500,500.0,3.300,0.500", "SYST:ERR?", "PROG:REP 2", "SYST:ERR?", "PROG:EXIT"},
         {1, 4, 6, 8},
         "PROG:STEP2:INS",
         5},
        {"Duv4w",
         MachineKind::Duv4w,
         "duv4w",
         nullptr,
         scpi<CDuv4w>,
         [](ConfigSettings& c) {
             c.mode.Mode = 1;
             c.mode.Unit = 0;
             c.transfer.AllDel = 0;
             c.transfer.WriteProgNo = c.transfer.ReadProgNo = 3;
         },
         [] {
             // With Unit 0 the Duv4w's step times go out divided by a thousand: 1500 as 1.500, 250
             // as 0.250 and 50 as 0.050. PROG:LOOP 2 is the typed repeat.
             return tableOf({{{1, "4.000"}, {2, "1500"}, {3, "0"}, {6, "1"}, {7, "1"}},
                             {{1, "2.000"}, {2, "250"}, {3, "1"}, {6, "0"}, {7, "1"}},
                             {{1, "10.000"}, {2, "50"}, {3, "1"}, {6, "0"}, {7, "0"}}});
         },
         {"*IDN?", "*CLS", "PROG:NAME 3", "PROG:NSP:DEL:ALL", "PROG:CHA 0", "PROG:MODE NCC", "PROG:LOOP 2",
          "PROG:CRAN HIGH", "PROG:VRAN HIGH", "PROG:LINP OFF", "PROG:LVAL 0.0000", "PROG:NSP:INS 1,4.000,1.500,1,0,1,0",
          "SYST:ERR?", "PROG:NSP:INS 2,2.000,0.250,1,1,0,0", "SYST:ERR?", "PROG:NSP:INS 3,10.000,0.050,0,1,0,0",
          "SYST:ERR?"},
         {1, 3, 6, 7},
         "PROG:NSP:INS 2",
         3},
    };
    return all;
}

// The same text, or the same number.
bool sameCell(const QString& read, const QString& written)
{
    // Equal text passes at once. Otherwise both must parse as numbers of equal value, so a
    // read-back 5.000 matches a written 5.0000, while text that does not parse never matches
    // different text.
    double a = 0.0;
    double b = 0.0;
    return read == written || (num::isNumber(read, a) && num::isNumber(written, b) && a == b);
}

// Lets googletest print a case by its name in failure output, since its function members have no
// printer.
void PrintTo(const SeriesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised over cases(). Each test starts the case's simulator, builds its driver and
// transfer on the fixture's settings, and gives the document the case's sheet.
class SeriesTransferDialog : public SeriesTransferTest, public ::testing::WithParamInterface<SeriesCase> {
protected:
    void SetUp() override
    {
        const SeriesCase& c = GetParam();
        startSim(QString::fromLatin1(c.dialect), c.model ? QString::fromLatin1(c.model) : QString());
        // The defaults for the kind use the temporary folder as data path. The case's own settings
        // go on top, and only then is the driver built, since the SCPI builders keep the settings'
        // address.
        config = ConfigSettings::defaults(c.kind, folder.path() + QLatin1Char('/'));
        config.environment.bSeqMsg = 0;
        c.settings(config);
        driver = c.driver(session.wire, config);
        // The transfer holds the driver and the prepared run. Because transfer is declared after
        // driver among the members, it is destroyed first.
        transfer = std::make_unique<SeriesTransfer>(c.kind, config, *driver, prepared);
        document = makeDocument(c.kind);
        document->cells() = c.sheet();
    }

    // The series' dialog on the frame's settings, shown.
    void open(std::unique_ptr<CMainDoc>* readTarget = nullptr)
    {
        const SeriesCase& c = GetParam();
        const auto active = [this] { return document.get(); };
        // With a target, the host from hostFor lets a read create a new document that the test
        // then finds in *readTarget. Without one, the dialog gets an empty host.
        DocumentHost host = readTarget ? hostFor(*readTarget, c.kind) : DocumentHost{};
        // The Duv4w takes the second dialog, seeded from the settings' values and given the
        // driver's command role for its own queries. Every other series takes the first dialog,
        // with 1 as its first argument.
        if (c.kind == MachineKind::Duv4w) {
            CSeqTransmitDlg2::Context context;
            context.transfer = transfer.get();
            context.commands = dynamic_cast<CommandRole*>(driver.get());
            context.activeDocument = active;
            context.host = host;
            auto dlg = std::make_unique<CSeqTransmitDlg2>(CSeqTransmitDlg2::Values::of(config), context);
            // The buttons and the repeat edit are taken from the concrete dialog before it moves
            // into dialog.
            write = dlg->writeButton();
            read = dlg->readButton();
            repeat = dlg->repeatEdit();
            dialog = std::move(dlg);
        } else {
            CSeqTransmitDlg::Context context;
            context.transfer = transfer.get();
            context.activeDocument = active;
            context.host = host;
            context.machineKind = c.kind;
            auto dlg = std::make_unique<CSeqTransmitDlg>(1, context);
            write = dlg->writeButton();
            read = dlg->readButton();
            repeat = dlg->repeatEdit();
            dialog = std::move(dlg);
        }
        // Clicks must go to a shown, exposed window. A failed ASSERT here returns only from open,
        // not from the calling test.
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // True when write, read and close are all enabled again, as they must be once a transfer has
    // ended, whether it succeeded or failed.
    bool controlsEnabled() const
    {
        return write->isEnabled() && read->isEnabled() && dialog->closeButton()->isEnabled();
    }

    std::unique_ptr<ProgramRole> driver;
    std::unique_ptr<SeriesTransfer> transfer;
    std::unique_ptr<CMainDoc> document;
    std::unique_ptr<TransferDialog> dialog;
    QPushButton* write = nullptr;
    QPushButton* read = nullptr;
    QLineEdit* repeat = nullptr;
};

TEST_P(SeriesTransferDialog, WritesTheSheetAndReadsItBackIntoANewDocument)
{
    const SeriesCase& c = GetParam();
    open();
    // The repeat typed here must reach the wire, as the 2 in each expected write, and
    // config.mode.Repeat.
    repeat->setText(QStringLiteral("2"));
    QString shownWhileWriting;
    // The hook runs as the progress moves. At position 1 of 3 steps the bar's text reads 33%.
    dialog->setStepHook([this, &shownWhileWriting](int position) {
        if (position == 1) {
            shownWhileWriting = dialog->progressBar()->text();
        }
    });
    write->click();
    EXPECT_EQ(shownWhileWriting, QStringLiteral("33%")); // a bar with its percentage
    EXPECT_EQ(dialog->statusText()->text(), QStringLiteral("終了"));
    // After the write the bar stands at 3, one per step, next to the status 終了.
    EXPECT_EQ(dialog->progressBar()->value(), 3);
    EXPECT_TRUE(controlsEnabled());
    EXPECT_EQ(received(), c.written);
    EXPECT_EQ(config.mode.Repeat, 2);
    // RunProgNo becomes the written program for the Zok (5) and the Duv4w (3) and stays 1 for the
    // legacy series.
    EXPECT_EQ(config.run.RunProgNo, c.runProgram);
    // A successful write advances the prepared run from serial 0 to 1, with three steps and two
    // loops.
    EXPECT_EQ(prepared.serial, 1);
    EXPECT_EQ(prepared.stepTotal, QStringLiteral("/ 3"));
    EXPECT_EQ(prepared.loopTotal, QStringLiteral("/ 2"));
    // The transfer closes the link when it ends.
    EXPECT_FALSE(session.link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();

    // Read back into a new document, with settings that say otherwise.
    const double writtenUnit = PreparedRun::secondsPerUnit(config.mode.Unit);
    clearTranscript();
    // Set to 7 so that the check after the read shows the instrument's 2 replacing it.
    config.mode.Repeat = 7;
    std::unique_ptr<CMainDoc> target;
    open(&target);
    read->click();
    ASSERT_NE(target, nullptr);
    // The read showed exactly one new document.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(target->stepCount(), 3);
    for (int r = 0; r < 3; ++r) {
        // The step time in seconds: the reader chooses the unit that shows it best.
        EXPECT_DOUBLE_EQ(target->cells().number(r, 2) * PreparedRun::secondsPerUnit(config.mode.Unit),
                         document->cells().number(r, 2) * writtenUnit)
            << "step " << r + 1;
        for (const int column : c.columns) {
            // A reader writes numbers in the places its series shows.
            EXPECT_TRUE(sameCell(target->cells().cell(r, column), document->cells().cell(r, column)))
                << "step " << r + 1 << " column " << column << ": " << target->cells().cell(r, column).toStdString()
                << " read, " << document->cells().cell(r, column).toStdString() << " written";
        }
    }
    // The read writes the repeat back to the settings and to the edit. It leaves the status 待機中
    // instead of 終了, advances the serial to 2 and turns automatic range on.
    EXPECT_EQ(config.mode.Repeat, 2);
    EXPECT_EQ(repeat->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->statusText()->text(), QStringLiteral("待機中"));
    EXPECT_EQ(prepared.serial, 2);
    EXPECT_TRUE(prepared.automaticRange);
    EXPECT_TRUE(controlsEnabled());
    EXPECT_FALSE(session.link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_P(SeriesTransferDialog, AWriteThatFailsAtTheSecondStepClaimsNothing)
{
    const SeriesCase& c = GetParam();
    // faultsAt yields named fault plans that strike at the case's step-2 line. Each plan gets a
    // fresh dialog on the same sheet.
    for (const auto& [name, plan] : faultsAt(c.secondStep)) {
        SCOPED_TRACE(name);
        setFaults(plan);
        notifier.clear();
        const StepTable before = document->cells();
        open();
        write->click();
        EXPECT_EQ(dialog->statusText()->text(), QStringLiteral("エラー"));
        EXPECT_TRUE(controlsEnabled());
        EXPECT_EQ(notifier.texts().size(), 1) << notifier.texts().join(u'|').toStdString();
        // Only a plan with instrument errors must show the error text; a dropped link gives its
        // own single message.
        if (!plan.errors.isEmpty()) {
            EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。")))
                << notifier.last().toStdString();
        }
        // A failed write leaves the sheet, RunProgNo and the serial as they were, even for the
        // series whose success would set RunProgNo.
        EXPECT_TRUE(document->cells() == before);
        EXPECT_EQ(config.run.RunProgNo, 1);
        EXPECT_EQ(prepared.serial, 0);
        EXPECT_FALSE(session.link.isOpen());
        // Clearing the faults and restarting the simulator lets the next plan start from a fresh
        // session.
        setFaults({});
        startSim(QString::fromLatin1(c.dialect), c.model ? QString::fromLatin1(c.model) : QString());
    }
}

// Test names take the case's name, so each series shows up as its own test.
INSTANTIATE_TEST_SUITE_P(Series, SeriesTransferDialog, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SeriesCase>& param) {
                             return std::string(param.param.name);
                         });

// The Duv4w's own: the fast program, the slew rate, and the dialog with a
// series of the legacy command set.
class Duv4wTransferDialog : public SeriesTransferTest {
protected:
    // The driver member was built on the session's wire with the fixture. It is pointed at the
    // settings here, once they hold the Duv4w defaults.
    void SetUp() override
    {
        startSim(QStringLiteral("duv4w"));
        config = ConfigSettings::defaults(MachineKind::Duv4w, folder.path() + QLatin1Char('/'));
        config.environment.bSeqMsg = 0;
        driver.setFrameSettings(&config);
        document = makeDocument(MachineKind::Duv4w);
    }

    // Builds a transfer of the given kind over programs, while the dialog's command role stays the
    // Duv4w driver. The caller keeps the dialog. EXPECT is used for exposure because a fatal
    // assertion cannot return from a function that returns a value.
    std::unique_ptr<CSeqTransmitDlg2> open(ProgramRole& programs, int kind)
    {
        transfer = std::make_unique<SeriesTransfer>(kind, config, programs, prepared);
        CSeqTransmitDlg2::Context context;
        context.transfer = transfer.get();
        context.commands = &driver;
        context.activeDocument = [this] { return document.get(); };
        auto dlg = std::make_unique<CSeqTransmitDlg2>(CSeqTransmitDlg2::Values::of(config), context);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    // Built on session.wire, which the base fixture owns and constructs before this member.
    CDuv4w driver{session.wire};
    std::unique_ptr<SeriesTransfer> transfer;
    std::unique_ptr<CMainDoc> document;
};

TEST_F(Duv4wTransferDialog, FastSpeedWritesProgramElevenAndRunsIt)
{
    config.mode.Mode = 1;
    // SeqMode 1 is the fast speed. The write combo then offers only program 11, and all-delete is
    // disabled.
    config.series.SeqMode = 1;
    config.series.SeqTime = 2.5;
    config.transfer.WriteProgNo = 4;
    config.run.RunProgNo = 4;
    document->cells() = tableOf({{{1, "1.250"}, {6, "1"}}, {{1, "0.500"}, {6, "0"}}});
    auto dlg = open(driver, MachineKind::Duv4w);
    EXPECT_EQ(dlg->writeProgramCombo()->count(), 1);
    EXPECT_EQ(dlg->writeProgramCombo()->currentText(), QStringLiteral("11"));
    EXPECT_FALSE(dlg->allDeleteCheck()->isEnabled());
    EXPECT_EQ(dlg->readProgramCombo()->currentText(), QStringLiteral("11"));

    // Two steps are too few for the fast program.
    dlg->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("ファーストモードでは、３ステップ以上必要です。")});
    // The refusal comes before the link is touched: nothing reached the wire.
    EXPECT_TRUE(received().isEmpty());

    notifier.clear();
    document->cells() = tableOf({{{1, "1.250"}, {6, "1"}}, {{1, "0.500"}, {6, "0"}}, {{1, "2.000"}, {6, "0"}}});
    dlg->writeButton()->click();
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("終了"));
    EXPECT_TRUE(received().contains(QStringLiteral("PROG:NAME 11")));
    // The fast write runs program 11, replacing the RunProgNo of 4 set above.
    EXPECT_EQ(config.run.RunProgNo, 11);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(Duv4wTransferDialog, SlewRateInTheCurrentRangeAndARangeTheInstrumentRefuses)
{
    auto dlg = open(driver, MachineKind::Duv4w);
    // The slew get button stays disabled until the slew check box is ticked.
    EXPECT_FALSE(dlg->slewGetButton()->isEnabled());
    dlg->slewCheck()->click();
    ASSERT_TRUE(dlg->slewGetButton()->isEnabled());
    // Index 1 of the current range combo goes out as CURR:RANG MED, which is sent before every
    // slew set and get.
    dlg->currentRangeCombo()->setCurrentIndex(1);
    dlg->slewEdit()->setText(QStringLiteral("0.25"));
    dlg->slewSetButton()->click();
    // Cleared so that the 0.25 checked below can only come from the instrument's answer to
    // CURR:SLEW?.
    dlg->slewEdit()->clear();
    dlg->slewGetButton()->click();
    // Each slew action opens its own session with *IDN? and *CLS and ends with SYST:ERR?. The 0.25
    // goes out with seven decimals.
    EXPECT_EQ(received(), (QStringList{"*IDN?", "*CLS", "CURR:RANG MED", "SYST:ERR?", "*IDN?", "*CLS",
                                       "CURR:SLEW 0.2500000", "SYST:ERR?", "*IDN?", "*CLS", "CURR:RANG MED",
                                       "SYST:ERR?", "*IDN?", "*CLS", "CURR:SLEW?", "SYST:ERR?"}));
    EXPECT_EQ(num::toDouble(dlg->slewEdit()->text()), 0.25);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();

    // The range answered by an instrument error: its text shown, no slew query.
    clearTranscript();
    sim::FaultPlan refuse;
    // Error -222 on the range command stops the get before its slew query. The test expects one
    // message and a closed link.
    refuse.errors << sim::FaultPlan::CommandError{"CURR:RANG", -222};
    setFaults(refuse);
    dlg->slewGetButton()->click();
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。"))) << notifier.last().toStdString();
    EXPECT_FALSE(received().contains(QStringLiteral("CURR:SLEW?")));
    EXPECT_FALSE(session.link.isOpen());
}

TEST_F(Duv4wTransferDialog, AFailedWriteOfAnotherSeriesShowsTheErrorToo)
{
    // The dialog given a Sov: its write fails as any other, with "エラー".
    startSim(QStringLiteral("legacy"), QStringLiteral("SOV20-5"));
    // The Sov driver takes the restarted session's wire. The Duv4w dialog keeps the Duv4w driver
    // for its own commands.
    CSov sov(session.wire);
    config.mode.Mode = 0;
    document = makeDocument(MachineKind::Sov);
    document->cells() = tableOf({{{1, "5.000"}, {2, "1.0000"}, {3, "0"}, {6, "1"}, {7, "1"}},
                                 {{1, "10.000"}, {2, "2.5000"}, {3, "1"}, {6, "0"}, {7, "1"}}});
    sim::FaultPlan drop;
    // The link drops at the second STEP line.
    drop.dropOn = {true, "STEP 2"};
    setFaults(drop);
    // open builds a Sov transfer, so the dialog writes through the Sov's legacy commands.
    auto dlg = open(sov, MachineKind::Sov);
    dlg->writeButton()->click();
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("エラー"));
    EXPECT_TRUE(dlg->writeButton()->isEnabled());
    // Nothing is claimed: serial 0, one message, and the write button usable again.
    EXPECT_EQ(prepared.serial, 0);
    EXPECT_EQ(notifier.texts().size(), 1);
}

} // namespace
} // namespace ivra::test

namespace ivra::test {
namespace {

// The Narla: its sequence with the waveforms its steps name, the banks
// written from the waveform files before the program, and its limits.
class NarlaTransferDialog : public SeriesTransferTest {
protected:
    // The waveform files live in a data folder under the temporary folder, created here. Sq and
    // Clip are written before any test runs.
    void SetUp() override
    {
        startSim(QStringLiteral("narla"));
        config = ConfigSettings::defaults(MachineKind::Narla, folder.path() + QLatin1Char('/'));
        config.environment.WaveFolder = folder.filePath(QStringLiteral("data"));
        config.mode.Mode = 0;
        config.mode.Unit = 1;
        QDir().mkpath(config.environment.WaveFolder);
        // The driver sees the frame settings and the shared waves tables, which the banks and the
        // checks below also read.
        driver.setFrameSettings(&config);
        driver.setStepWaves(&waves);
        document = makeDocument(MachineKind::Narla);
        writeWave(QStringLiteral("Sq"), "0\t25\tSq\r\n");
        writeWave(QStringLiteral("Clip"), "3\t1.8\tClip\r\n");
    }

    // Writes name.arb into the wave folder. The QFile closes and flushes when it leaves scope.
    void writeWave(const QString& name, const QByteArray& content)
    {
        QFile f(QDir(config.environment.WaveFolder).filePath(name + QStringLiteral(".arb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Three AC steps: a sine, a ramp on the square, a sine again.
    void threeSteps(const char* second = "Sq", const char* third = "正弦波")
    {
        // Builds acStep rows. The second and third rows name their waveforms and pass 1 as their
        // last field.
        document->cells() =
            tableOf({acStep("100.000", "0.500", "50.000"), acStep("80.000", "1.500", "60.000", second, "1"),
                     acStep("120.000", "2.000", "55.500", third, "1")});
    }

    // addWaves is the dialog's first argument. The banks ask the newest dialog for its addWaves
    // value at write time, and use 1 before one exists. The hooks make a write send the banks
    // first and the sequence after.
    std::unique_ptr<CSeqTransmitDlg> open(int addWaves)
    {
        NarlaWaveBanks::Context b;
        b.config = &config;
        b.driver = &driver;
        b.waves = &waves;
        b.addWaves = [this] { return dlg ? dlg->addWaves() : 1; };
        banks = std::make_unique<NarlaWaveBanks>(b);
        transfer = std::make_unique<SeriesTransfer>(MachineKind::Narla, config, driver, prepared);
        transfer->setHooks(banks->hooks());
        CSeqTransmitDlg::Context context;
        context.transfer = transfer.get();
        context.activeDocument = [this] { return document.get(); };
        context.machineKind = MachineKind::Narla;
        auto d = std::make_unique<CSeqTransmitDlg>(addWaves, context);
        // dlg points at the newest dialog, which the caller owns through the returned pointer.
        dlg = d.get();
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // Runs f on the simulator's Narla model, failing the test if the simulator is not running that
    // dialect.
    template <typename F> void model(F&& f)
    {
        ASSERT_TRUE(simulator().withDialect<sim::NarlaDialect>([&f](sim::NarlaDialect& d) { f(d.model()); }));
    }

    StepWaveTables waves;
    CNarla driver{session.wire};
    std::unique_ptr<NarlaWaveBanks> banks;
    std::unique_ptr<SeriesTransfer> transfer;
    std::unique_ptr<CMainDoc> document;
    CSeqTransmitDlg* dlg = nullptr;
};

TEST_F(NarlaTransferDialog, WritesTheBanksThenTheSequenceAndReadsItBack)
{
    threeSteps("Sq", "Clip");
    // With open(0) the add-waves check box is visible, and this write asks no question.
    auto d = open(0);
    EXPECT_FALSE(d->addWavesCheck()->isHidden());
    d->repeatEdit()->setText(QStringLiteral("2"));
    QStringList statuses;
    // The hook fires at position 1 once per phase. In the bank write it shows (1/2) with the Sq
    // detail; in the sequence it shows no detail.
    d->setStepHook([&](int position) {
        if (position == 1) {
            statuses << d->statusText()->text() + QLatin1Char('|') + d->detailText()->text();
        }
    });
    d->writeButton()->click();
    EXPECT_EQ(d->statusText()->text(), QStringLiteral("終了"));
    // (A peak clip goes as its crest factor, without samples to count.)
    EXPECT_EQ(statuses, (QStringList{"任意波形(1/2)-書き込み中|波形: Sq", "シーケンス-書き込み中|"}));
    const QStringList lines = received();
    // SPEC 0 leaves the special mode, and the lines after it form the sequence session.
    const qsizetype leave = lines.indexOf(QStringLiteral("SPEC 0"));
    ASSERT_GE(leave, 0);
    // Only Sq needs samples, written to bank 1. Clip goes as a peak clip of 1.8 on index 2, with
    // no WAVEWRITE.
    EXPECT_EQ(lines.filter(QStringLiteral("WAVEWRITE")), QStringList{"WAVEWRITE 1"});
    // Each SEDIT line puts the frequency before the value and gives the wave's index 0, 1 or 2
    // after the interval. SEQEND 2 names the last zero-based step, and SEQLOOP 2 carries the typed
    // repeat.
    EXPECT_EQ(lines.mid(leave + 1),
              (QStringList{"IDN?", "*CLS", "OPT?", "OUT?", "ACDC 0", "SEDIT 0,0,50.000,0,100.000,0,0,0.500,0,0,0,0,0,1",
                           "SEDIT 1,0,60.000,1,80.000,0,0,1.500,1,0,0,0,0,1",
                           "SEDIT 2,0,55.500,1,120.000,0,0,2.000,2,0,0,0,0,1", "SEQSTART 0", "SEQEND 2", "SEQLOOP 2",
                           "ERR?"}));
    model([](sim::NarlaModel& m) {
        ASSERT_EQ(m.bank(1).size(), 1024);
        EXPECT_EQ(m.bank(1)[0], 2047); // 25 % of the period high
        EXPECT_EQ(m.bank(1)[300], -2048);
        EXPECT_DOUBLE_EQ(m.peakClip(2), 1.8);
        EXPECT_EQ(m.specialMode(), 0);
    });
    // The waves tables list the sine first, then Sq and Clip, with types 3, 0 and 3, and all three
    // are now marked written.
    EXPECT_EQ(waves.StepWaveNames, (QStringList{"正弦波", "Sq", "Clip"}));
    EXPECT_EQ(waves.StepWaveTypes, (QList<int>{3, 0, 3}));
    EXPECT_EQ(waves.WrittenStepWaves, waves.StepWaveNames);
    EXPECT_EQ(prepared.stepTotal, QStringLiteral("/ 3"));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();

    clearTranscript();
    std::unique_ptr<CMainDoc> target;
    CSeqTransmitDlg::Context context;
    context.transfer = transfer.get();
    context.activeDocument = [this] { return document.get(); };
    context.host = hostFor(target, MachineKind::Narla);
    context.machineKind = MachineKind::Narla;
    // A second dialog, built directly with a host for target, reads the program back. Columns 1 to
    // 4 must match the written text exactly.
    CSeqTransmitDlg reader(1, context);
    reader.readButton()->click();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->stepCount(), 3);
    for (int r = 0; r < 3; ++r) {
        for (const int column : {1, 2, 3, 4}) {
            EXPECT_EQ(target->cells().cell(r, column), document->cells().cell(r, column)) << r << " " << column;
        }
    }
}

// The faults strike at the second SEDIT line of an all-sine sheet, so no bank is written. The
// simulator restarts before each plan.
TEST_F(NarlaTransferDialog, AWriteThatFailsAtTheSecondStepClaimsNothing)
{
    for (const auto& [name, plan] : faultsAt("SEDIT 1")) {
        SCOPED_TRACE(name);
        startSim(QStringLiteral("narla"));
        setFaults(plan);
        notifier.clear();
        threeSteps("正弦波");
        const StepTable before = document->cells();
        auto d = open(0);
        d->writeButton()->click();
        EXPECT_EQ(d->statusText()->text(), QStringLiteral("エラー"));
        EXPECT_TRUE(d->writeButton()->isEnabled());
        EXPECT_EQ(notifier.texts().size(), 1) << notifier.texts().join(u'|').toStdString();
        EXPECT_TRUE(document->cells() == before);
        EXPECT_EQ(prepared.serial, 0);
        EXPECT_FALSE(session.link.isOpen());
    }
}

TEST_F(NarlaTransferDialog, OneStepIsRefusedAndOf150StepsTheFirst100AreWritten)
{
    document->cells() = tableOf({acStep("100.000", "0.500", "50.000")});
    auto d = open(1);
    d->writeButton()->click();
    // A single step is refused before anything goes out.
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("２ステップ以上必要です。")});
    EXPECT_TRUE(received().isEmpty());

    notifier.clear();
    StepTable& cells = document->cells();
    // Fills 150 sine rows through the named columns.
    for (int r = 0; r < 150; ++r) {
        cells.setCell(r, col::Value, QStringLiteral("100.000"));
        cells.setCell(r, col::Interval, QStringLiteral("0.500"));
        cells.setCell(r, col::Frequency, QStringLiteral("50.000"));
        cells.setCell(r, col::Transition, QStringLiteral("0"));
        cells.setCell(r, col::Sweep, QStringLiteral("0"));
        cells.setCell(r, col::Wave, QStringLiteral("正弦波"));
    }
    cells.setStepCount(150);
    d->writeButton()->click();
    // Past 100 steps the write warns once and sends only the first 100, SEDIT 0 to 99 with SEQEND
    // 99. The document keeps its 150 steps while the prepared run counts 100.
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("ステップ数は100が最大です。101以上は無視します。")});
    EXPECT_EQ(d->statusText()->text(), QStringLiteral("終了"));
    const QStringList lines = received();
    EXPECT_EQ(lines.filter(QStringLiteral("SEDIT ")).size(), 100);
    EXPECT_TRUE(lines.contains(QStringLiteral("SEQEND 99")));
    EXPECT_EQ(document->stepCount(), 150);
    EXPECT_EQ(prepared.programSteps, 100);
}

TEST_F(NarlaTransferDialog, AddingTwoNewWaveformsAsksFirstAndCancelSendsNothing)
{
    threeSteps("Sq", "Clip");
    auto d = open(1);
    // With add-waves on, the write first asks before writing two waveforms. The scripted Cancel
    // stops it with the status 中止 and nothing sent.
    notifier.script({MessageAnswer::Cancel});
    d->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("2波形書き込みます。書き込みしますか？")});
    EXPECT_EQ(d->statusText()->text(), QStringLiteral("中止"));
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(prepared.serial, 0);

    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    d->writeButton()->click();
    EXPECT_EQ(d->statusText()->text(), QStringLiteral("終了"));
    // Ok lets Sq go into bank 1 as before.
    EXPECT_EQ(received().filter(QStringLiteral("WAVEWRITE")), QStringList{"WAVEWRITE 1"});
    EXPECT_EQ(waves.StepWaveNames, (QStringList{"正弦波", "Sq", "Clip"}));
    // The same sheet again: nothing new, no question, no bank.
    notifier.clear();
    clearTranscript();
    d->writeButton()->click();
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(received().filter(QStringLiteral("SPEC")).isEmpty());
    // One more: its own question.
    writeWave(QStringLiteral("Sq2"), "0\t75\tSq2\r\n");
    threeSteps("Sq2", "Clip");
    notifier.script({MessageAnswer::Ok});
    d->writeButton()->click();
    EXPECT_EQ(notifier.texts().value(0), QStringLiteral("1波形追加します。追加書き込みしますか？"));
    EXPECT_EQ(received().filter(QStringLiteral("WAVEWRITE")), QStringList{"WAVEWRITE 3"});
}

TEST_F(NarlaTransferDialog, EveryFailedBankLeavesTheSpecialModeAndWritesNoProgram)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    // Three ways a bank write fails: Sq's file gone, the link dropped 300 lines in, or a step
    // naming a path outside the wave folder.
    const QList<Case> cases = {
        {"a waveform file missing", [this] { QFile::remove(QDir(config.environment.WaveFolder).filePath("Sq.arb")); }},
        {"the link dropped in the bank",
         [this] {
             sim::FaultPlan drop;
             drop.dropAfterLines = 300;
             setFaults(drop);
         }},
        {"a name that reaches another folder", [this] { threeSteps("../Sq"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSim(QStringLiteral("narla"));
        // Sq's file is rewritten every round, since the first case deletes it.
        writeWave(QStringLiteral("Sq"), "0\t25\tSq\r\n");
        notifier.clear();
        // The default sheet names Sq in the second row and the sine in the third. The fault runs
        // after it, so the third case's sheet replaces this one.
        threeSteps();
        c.fault();
        const StepTable before = document->cells();
        auto d = open(0);
        d->writeButton()->click();
        EXPECT_EQ(d->statusText()->text(), QStringLiteral("エラー"));
        EXPECT_TRUE(d->writeButton()->isEnabled());
        EXPECT_EQ(notifier.texts().size(), 1) << notifier.texts().join(u'|').toStdString();
        // The driver already reports leaving the special mode, but the simulator may see that only
        // after the click returns. Its model is therefore polled every 2 ms for up to 10 s, and
        // mode stays -1 if it is never read.
        EXPECT_FALSE(driver.InSpecialMode());
        QElapsedTimer wait;
        wait.start();
        int mode = -1;
        while (wait.elapsed() < 10000) {
            model([&mode](sim::NarlaModel& m) { mode = m.specialMode(); });
            if (mode == 0) {
                break;
            }
            QThread::msleep(2);
        }
        EXPECT_EQ(mode, 0);
        // No SEDIT arrived, and the waves tables are cut back to the sine alone.
        EXPECT_TRUE(arrived().filter(QStringLiteral("SEDIT")).isEmpty());
        EXPECT_EQ(waves.StepWaveNames, QStringList{"正弦波"}); // cut back to the sine
        EXPECT_EQ(waves.WrittenStepWaves, QStringList{"正弦波"});
        EXPECT_TRUE(document->cells() == before);
        EXPECT_EQ(prepared.serial, 0);
        EXPECT_FALSE(session.link.isOpen());
        // Clears the faults for the next case.
        setFaults({});
    }
}

} // namespace
} // namespace ivra::test
