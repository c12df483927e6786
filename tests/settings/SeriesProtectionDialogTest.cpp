// The protection dialogs of the other series against the simulated
// instrument of each kind: the instrument block written and read back (the
// lines the instrument hears, byte for byte), what the frame keeps of a
// successful exchange (at once for the Duv4w and the Zok, on OK for the
// others), and an instrument error in the middle of a read and of a write
// (nothing stored, the fields as they were).

#include "controls/CEditTips.h"
#include "controls/ControlTexts.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/narm/CNarm.h"
#include "instrument/zok/CZok.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/gui/CProtectDlg.h"
#include "settings/gui/CProtectDlg2.h"
#include "settings/gui/SoftLimitsBox.h"
#include "support/ButtonToggles.h"
#include "support/DialogAccess.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

// When an EXPECT_EQ between two transcripts fails, googletest prints each side through this
// overload. Each side appears as one bracketed line, its entries joined by " | ", so a missing or
// reordered instrument line is easy to spot.
inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '[' << lines.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace ivra::test {
namespace {

namespace text = seriesdlg;
using P = ProtectionSettings;

// Every driver below talks over the one wire of the session. Members are built in declaration
// order, so clock must precede processClock, session must precede the wire reference into it, and
// that reference must precede the drivers that take it.
class SeriesProtection : public ::testing::Test {
protected:
    // Replaces any running simulator with a fresh one for the dialect, so each table row in a loop
    // starts from the instrument's initial state. A null model keeps the identity the dialect's
    // options already carry.
    void start(const char* dialect, const char* model)
    {
        sim::SimulatorOptions o = sim::optionsFor(QString::fromLatin1(dialect));
        if (model) {
            o.identity.model = QString::fromLatin1(model);
        }
        // The simulator runs on the fake clock as well, so any waiting it does follows the same
        // time as the process clock installed below.
        o.clock = &clock;
        // Stopping before starting lets start be called repeatedly within one test, as the loop
        // over kinds does.
        session.stop();
        session.start(std::move(o));
        wire.reset();
    }
    // No simulator is left running past the test, even when an ASSERT ended it early.
    void TearDown() override { session.stop(); }
    QStringList received() const { return session.received(); }
    void clearTranscript() { session.clearTranscript(); }
    // The plan goes to the simulated instrument behind the session. Passing an empty plan, as
    // setFaults({}) does, leaves it answering normally again.
    void setFaults(const sim::FaultPlan& plan) { session.simulator().instrument().setFaults(plan); }

    FakeClock clock;
    // Held for the fixture's whole life; declared after clock, so the clock it installs already
    // exists.
    ScopedClock processClock{&clock};
    RecordingNotifier notifier;
    SimSession session;
    CountingLink& wire = session.wire;
    // All six drivers are constructed up front; the one a dialog's row calls reaches whichever
    // simulator start launched last.
    CSov sov{wire};
    CTiv tiv{wire};
    CLom lom{wire};
    CDuv4w duv4w{wire};
    CZok zok{wire};
    CNarm narm{wire};
};

// A dialog with one instrument block, as a test drives it.
struct Opened {
    // Owns the dialog; box points into it, is not owned, and is valid only while dialog lives.
    std::unique_ptr<QDialog> dialog;
    HardProtectionBox* box = nullptr;
};

// One row of the round-trip table. It pairs a simulator dialect and model with the dialog to open,
// what to type and click, and the exact transcripts and stored values expected.
struct Kind {
    const char* name;
    const char* dialect;
    const char* model;
    // Builds the dialog over the given frame, so the same row can open one dialog for the write
    // and another for the read.
    std::function<Opened(P& frame)> open;
    QList<std::pair<int, const char*>> typed; // edits of the block and their texts
    QList<int> clicked;                       // switches and radios of the block
    QStringList written;                      // what the instrument hears for the write
    QStringList read;                         // and for the read
    // Applied both to the block's own values and to the frame, so one check covers what the dialog
    // shows and what it keeps.
    std::function<void(const P&)> expectStored;
    // Matched by the fault plan against the instrument's traffic, once for the read direction and
    // once for the write.
    const char* failingRead;  // a query the instrument answers with an error
    const char* failingWrite; // a command it refuses
};

// The block pointer is taken before the dialog is moved into the result, because after the move
// the source pointer is empty.
template <typename Dialog> Opened protectDialog(std::unique_ptr<Dialog> dialog)
{
    Opened o;
    o.box = dialog->hardBox();
    o.dialog = std::move(dialog);
    return o;
}

// What the frame holds of the block: a block stored at once holds it
// already; any other only once its dialog is closed with OK, which this does.
void closeWithOk(Opened& o, P& frame)
{
    // A block stored at once already wrote into the frame when its exchange succeeded, so clicking
    // OK would add nothing.
    if (o.box->storedAtOnce()) {
        return;
    }
    // Every dialog in the table that is not stored at once derives from CProtectDlg. A failed cast
    // stops the caller through the ASSERT.
    auto* dlg = dynamic_cast<CProtectDlg*>(o.dialog.get());
    ASSERT_NE(dlg, nullptr);
    dlg->okButton()->click();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    // Runs only after the dialog reports Accepted, so the frame receives values only through an
    // accepted OK.
    dlg->StoreOnOk(frame);
}

// Controls are looked up by object name. Qt returns nullptr when no child has that name, which the
// callers turn into an assertion.
QWidget* control(QDialog& dialog, const QString& name)
{
    return dialog.findChild<QWidget*>(name);
}

TEST_F(SeriesProtection, EachKindWritesAndReadsItsBlockAndAnErrorStoresNothing)
{
    // The rows the dialogs run on; they outlive each dialog.
    std::unique_ptr<ProtectionRow> row;
    // Only the Zok opens a second row, for its fold-back block. It lives here so it outlives the
    // dialog built inside the lambda.
    std::unique_ptr<ProtectionRow> foldback;
    // Each call replaces the held row and returns a reference to the new one; the dialog keeps
    // that reference. The write dialog and the read dialog of one kind are therefore built on
    // separate rows.
    const auto make = [&row](ProtectionRow r) -> const ProtectionRow& {
        row = std::make_unique<ProtectionRow>(std::move(r));
        return *row;
    };
    // Each exchange in an expected transcript begins with the kind's identity lines, so the tables
    // below are built by prefixing these.
    const QStringList legacyIdentity{"IDN?"};
    const QStringList lomIdentity{"IDN?", "*CLS", "LON? 1,5,\"040002\""};
    const QStringList duv4wIdentity{"*IDN?", "*CLS"};
    const QStringList zokIdentity{"*IDN?", "OUTP:PROT:CLE", "*CLS"};
    // The full four lines appear only in the first exchange after start. Every later exchange in
    // the same session expects just the first three, as the mid(0, 3) uses show.
    const QStringList narmIdentity{"*IDN?", "*CLS", "INIT:CONT:SEQ3?", "INIT:CONT:SEQ3 ON"};
    const QList<Kind> kinds{
        {"Sov",
         "legacy",
         "SOV20-5",
         [&](P& frame) {
             // Written transcript: the OCP goes out before the OVP, each in its own
             // identity-prefixed exchange ending with ERR?. The typed "21.5" leaves as "OVPSET
             // 21.500".
             return protectDialog(
                 std::make_unique<CProtectDlg>(MachineKind::Sov, frame, make(protectionrows::sov(sov))));
         },
         {{1087, "21.5"}, {1088, "4.25"}},
         {},
         legacyIdentity + QStringList{"OCPSET 4.250", "ERR?"} + legacyIdentity + QStringList{"OVPSET 21.500", "ERR?"},
         legacyIdentity + QStringList{"OCPSET?", "ERR?"} + legacyIdentity + QStringList{"OVPSET?", "ERR?"},
         [](const P& f) {
             EXPECT_EQ(f.Ovp, 21.5);
             EXPECT_EQ(f.Ocp, 4.25);
         },
         "OVPSET?",
         "OVPSET"},
        {"Tiv, the OVP alone",
         "legacy",
         "TIV35-3",
         [&](P& frame) {
             return protectDialog(
                 std::make_unique<CProtectDlg>(MachineKind::Tiv, frame, make(protectionrows::tivOvp(tiv))));
         },
         {{1087, "30"}},
         {},
         legacyIdentity + QStringList{"VLIMOVP 30.000", "ERR?"},
         legacyIdentity + QStringList{"VLIMOVP?", "ERR?"},
         [](const P& f) { EXPECT_EQ(f.Ovp, 30.0); },
         "VLIMOVP?",
         "VLIMOVP"},
        {"Tiv, the four limits",
         "legacy",
         "TIV35-3",
         [&](P& frame) {
             // The four limits land in Ovp, Ocp, UvpTiv and UcpTiv. The write order is positive
             // current, positive voltage, negative current, negative voltage.
             return protectDialog(std::make_unique<CProtectDlg3>(frame, make(protectionrows::tivLimits(tiv))));
         },
         {{1087, "30"}, {1088, "2.5"}, {1093, "-30"}, {1096, "-2.5"}},
         {},
         legacyIdentity + QStringList{"PILIMSET 2.500", "ERR?"} + legacyIdentity +
             QStringList{"PVLIMSET 30.000", "ERR?"} + legacyIdentity + QStringList{"MILIMSET -2.500", "ERR?"} +
             legacyIdentity + QStringList{"MVLIMSET -30.000", "ERR?"},
         legacyIdentity + QStringList{"PILIMSET?", "ERR?"} + legacyIdentity + QStringList{"PVLIMSET?", "ERR?"} +
             legacyIdentity + QStringList{"MILIMSET?", "ERR?"} + legacyIdentity + QStringList{"MVLIMSET?", "ERR?"},
         [](const P& f) {
             // Checked in the order Ovp, Ocp, UvpTiv, UcpTiv against the values typed into 1087,
             // 1088, 1093 and 1096.
             EXPECT_EQ((QList<double>{f.Ovp, f.Ocp, f.UvpTiv, f.UcpTiv}), (QList<double>{30, 2.5, -30, -2.5}));
         },
         "PVLIMSET?",
         "MILIMSET"},
        {"Lom",
         "legacy",
         "LOM20-10",
         [&](P& frame) {
             // The node is set before the dialog opens, so both the write and the read transcripts
             // carry "NODE 5" after the identity lines.
             lom.setNode(5);
             return protectDialog(std::make_unique<CProtectDlg>(
                 MachineKind::Lom, frame,
                 make(protectionrows::lom([this](P& v) { return lom.ReadProtection(v.Ovp, v.Ocp); },
                                          [this](const P& v) { return lom.WriteProtection(v.Ovp, v.Ocp); }))));
         },
         {{1087, "22.5"}, {1088, "3.25"}},
         {},
         lomIdentity + QStringList{"NODE 5", "OVSET 22.50", "OCSET 3.25", "ERR?"},
         lomIdentity + QStringList{"NODE 5", "OVSET?", "OCSET?", "ERR?"},
         [](const P& f) {
             EXPECT_EQ(f.Ovp, 22.5);
             EXPECT_EQ(f.Ocp, 3.25);
         },
         "OVSET?",
         "OVSET"},
        {"Duv4w",
         "duv4w",
         nullptr,
         [&](P& frame) {
             // Clicking switches 1137 and 1139 gives the stored flags {1, 0, 1}. They go out as
             // CURR:PROT:ACT TRIP, POW:PROT:ACT LIM and VOLT:PROT:STAT ON.
             return protectDialog(std::make_unique<CProtectDlg1>(
                 frame, make(protectionrows::duv4w(
                            [this](P& v) {
                                return duv4w.ReadProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad,
                                                            v.m_bOppLoad, v.m_bUvpOn);
                            },
                            [this](const P& v) {
                                return duv4w.WriteProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad,
                                                             v.m_bOppLoad, v.m_bUvpOn);
                            }))));
         },
         {{1088, "1.5"}, {1093, "20"}, {1096, "2"}},
         {1137, 1139},
         duv4wIdentity + QStringList{"CURR:PROT 1.5000", "CURR:PROT:ACT TRIP", "POW:PROT 20.0000", "POW:PROT:ACT LIM",
                                     "VOLT:PROT:STAT ON", "VOLT:PROT:UND 2.0000", "SYST:ERR?"},
         duv4wIdentity + QStringList{"CURR:PROT?", "CURR:PROT:ACT?", "POW:PROT?", "POW:PROT:ACT?", "VOLT:PROT:UND?",
                                     "VOLT:PROT:STAT?", "SYST:ERR?"},
         [](const P& f) {
             EXPECT_EQ((QList<double>{f.m_dOcpHard, f.m_dOppHard, f.m_dUvpHard}), (QList<double>{1.5, 20, 2}));
             EXPECT_EQ((QList<int>{f.m_bOcpLoad, f.m_bOppLoad, f.m_bUvpOn}), (QList<int>{1, 0, 1}));
         },
         "POW:PROT?",
         "POW:PROT:ACT"},
        {"Zok",
         "zok",
         nullptr,
         [&](P& frame) {
             // The Zok dialog has two blocks, and the one driven here is its protection block, not
             // hardBox. The typed "60.004" leaves as ":VOLT:PROT 60.00" and is stored as 60.
             auto dlg = std::make_unique<CProtectDlg2>(
                 frame,
                 make(protectionrows::zokProtection(
                     [this](P& v) { return zok.ReadProtection(v.Ovp, v.Ocp, v.Opp); },
                     [this](const P& v) { return zok.WriteProtection(v.Ovp, v.Ocp, v.Opp); })),
                 *(foldback = std::make_unique<ProtectionRow>(protectionrows::zokFoldback(
                       [this](P& v) { return zok.ReadFoldback(v.Protect, v.DelayTime); },
                       [this](const P& v) { return zok.WriteFoldback(v.Protect, v.DelayTime); }))));
             // Built by hand because protectDialog takes the block from hardBox, while this
             // dialog's round-trip block comes from protectionBox.
             Opened o;
             o.box = dlg->protectionBox();
             o.dialog = std::move(dlg);
             return o;
         },
         {{1087, "60.004"}, {1088, "20.5"}, {1089, "1200"}},
         {},
         zokIdentity + QStringList{":VOLT:PROT 60.00", ":CURR:PROT 20.50", ":POW:PROT 1200.00", "SYST:ERR?"},
         zokIdentity + QStringList{":VOLT:PROT?", ":CURR:PROT?", ":POW:PROT?", "SYST:ERR?"},
         [](const P& f) {
             EXPECT_EQ((QList<double>{f.Ovp, f.Ocp, f.Opp}), (QList<double>{60, 20.5, 1200}));
         },
         ":CURR:PROT?",
         ":CURR:PROT"},
        {"Narm",
         "narm",
         "NARM1500",
         [&](P& frame) {
             // The Narm and the Narw share the narm dialect and differ only in model. Setting
             // combo 1202 to index 1 at the write is what produces "CURR:PROT:STAT 1" and
             // NarmCurrProt 1.
             return protectDialog(std::make_unique<CProtectDlgNarm>(frame, make(protectionrows::narm(narm))));
         },
         {{1087, "7.5"}, {1088, "2.25"}},
         {},
         narmIdentity + QStringList{"CURR 7.50", "SYST:ERR?"} + narmIdentity.mid(0, 3) +
             QStringList{"CURR:OFFS 2.25", "SYST:ERR?"} + narmIdentity.mid(0, 3) +
             QStringList{"CURR:PROT:STAT 1", "SYST:ERR?"},
         narmIdentity.mid(0, 3) + QStringList{"CURR:OFFS?", "SYST:ERR?"} + narmIdentity.mid(0, 3) +
             QStringList{"CURR?", "SYST:ERR?"} + narmIdentity.mid(0, 3) + QStringList{"CURR:PROT:STAT?", "SYST:ERR?"},
         [](const P& f) {
             EXPECT_EQ(f.NarmAcCurr, 7.5);
             EXPECT_EQ(f.NarmDcCurr, 2.25);
             EXPECT_EQ(f.NarmCurrProt, 1);
         },
         "CURR?",
         "CURR:OFFS"},
        {"Narw",
         "narm",
         "NARW1500",
         [&](P& frame) {
             // Unlike the Narm, no combo 1202 exists here, so the write has two exchanges and
             // NarwCurrProt is not checked.
             return protectDialog(std::make_unique<CProtectDlgNarw>(frame, make(protectionrows::narw(narm))));
         },
         {{1087, "7.5"}, {1088, "2.25"}},
         {},
         narmIdentity + QStringList{"ACILIM 7.50", "SYST:ERR?"} + narmIdentity.mid(0, 3) +
             QStringList{"DCILIM 2.25", "SYST:ERR?"},
         narmIdentity.mid(0, 3) + QStringList{"DCILIM?", "SYST:ERR?"} + narmIdentity.mid(0, 3) +
             QStringList{"ACILIM?", "SYST:ERR?"},
         [](const P& f) {
             EXPECT_EQ(f.NarwAcCurr, 7.5);
             EXPECT_EQ(f.NarwDcCurr, 2.25);
         },
         "ACILIM?",
         "DCILIM"},
    };

    // Each kind goes through a write, then a read into an empty frame, then a failing read and a
    // failing write, all on one simulator session.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        start(k.dialect, k.model);
        notifier.clear();

        // The write: what was typed goes out and is stored in the frame.
        P frame;
        // A default frame, so the values stored after the write can only come from what was typed
        // and clicked.
        Opened o = k.open(frame);
        QDialog& dlg = *o.dialog;
        for (const auto& [edit, typed] : k.typed) {
            auto* field = qobject_cast<QLineEdit*>(control(dlg, QStringLiteral("edit%1").arg(edit)));
            ASSERT_NE(field, nullptr) << edit;
            field->setText(QString::fromLatin1(typed));
        }
        for (int clicked : k.clicked) {
            // Switches and radio buttons are both QAbstractButton, so one cast and click covers
            // either kind of control.
            auto* button = qobject_cast<QAbstractButton*>(control(dlg, QStringLiteral("check%1").arg(clicked)));
            ASSERT_NE(button, nullptr) << clicked;
            button->click();
        }
        // Only dialogs that have the behaviour combo get it changed; the others skip this step.
        if (auto* behaviour = qobject_cast<QComboBox*>(control(dlg, QStringLiteral("combo1202")))) {
            behaviour->setCurrentIndex(1);
        }
        o.box->writeButton()->click();
        // Compared line for line, so any change of order, formatting or extra query in an exchange
        // fails here.
        EXPECT_EQ(received(), k.written);
        k.expectStored(o.box->values());
        // For blocks kept only on OK, every real field the row covers must still equal a
        // default-built ProtectionSettings. They are walked through the row's pointers to members.
        if (!o.box->storedAtOnce()) {
            for (double P::*r : row->reals()) {
                EXPECT_EQ(frame.*r, P{}.*r) << "kept before OK";
            }
        }
        // One successful exchange gives exactly one notification.
        EXPECT_EQ(notifier.texts().size(), 1) << notifier.texts().join(u'|').toStdString();
        // The link is closed again after each exchange, not held open between clicks.
        EXPECT_FALSE(session.link.isOpen());
        closeWithOk(o, frame);
        k.expectStored(frame);

        // The read into a frame that knows nothing yet fills the fields.
        clearTranscript();
        notifier.clear();
        // A frame that knows nothing yet, so the values checked after the read can only have come
        // from the instrument.
        P fresh;
        Opened again = k.open(fresh);
        again.box->readButton()->click();
        EXPECT_EQ(received(), k.read);
        k.expectStored(again.box->values());
        closeWithOk(again, fresh);
        k.expectStored(fresh);
        EXPECT_EQ(again.box->values().Ocp, fresh.Ocp);
        // The first typed field must show its value rounded to two decimals after the read. For
        // the Zok, "60.004" rounds to 60.00, which reads back as 60.
        const auto first = k.typed.first();
        EXPECT_EQ(
            num::toDouble(
                qobject_cast<QLineEdit*>(control(*again.dialog, QStringLiteral("edit%1").arg(first.first)))->text()),
            num::roundThrough(num::toDouble(QString::fromLatin1(first.second)), "%.2f"));

        // An instrument error in the middle of a read and of a write: its
        // message, nothing stored, the fields as they were.
        for (const bool write : {false, true}) {
            // The read direction runs first, on the dialog that just read successfully.
            SCOPED_TRACE(write ? "write" : "read");
            sim::FaultPlan plan;
            // The command named here answers with error -222, using the failing name for the
            // current direction; the last field carries the direction's flag.
            plan.errors << sim::FaultPlan::CommandError{write ? k.failingWrite : k.failingRead, -222, !write};
            setFaults(plan);
            notifier.clear();
            // Captured before the failing attempt, so a failed read can be shown to leave the
            // field text untouched.
            const QString shown =
                qobject_cast<QLineEdit*>(control(*again.dialog, QStringLiteral("edit%1").arg(first.first)))->text();
            // Typing "9" first means that, if a failed write still stored anything, fresh would no
            // longer match expectStored.
            if (write) {
                qobject_cast<QLineEdit*>(control(*again.dialog, QStringLiteral("edit%1").arg(first.first)))
                    ->setText(QStringLiteral("9"));
                again.box->writeButton()->click();
            } else {
                again.box->readButton()->click();
            }
            // Exactly one message, whether the instrument or the Lom's controller reports the
            // failure.
            ASSERT_EQ(notifier.texts().size(), 1);
            // The instrument's error (the Lom's controller: its own message).
            EXPECT_TRUE(notifier.last().startsWith(str(245)) || notifier.last() == str(write ? 251 : 252))
                << notifier.last().toStdString();
            // The frame keeps what the successful read stored, whichever direction failed.
            k.expectStored(fresh);
            // Only the read is checked for unchanged text; after a failed write the field still
            // shows the "9" typed into it.
            if (!write) {
                EXPECT_EQ(
                    qobject_cast<QLineEdit*>(control(*again.dialog, QStringLiteral("edit%1").arg(first.first)))->text(),
                    shown);
            }
            EXPECT_FALSE(session.link.isOpen());
        }
        // Clears the plan before the next kind starts its simulator.
        setFaults({});
    }
}

// The PC-side limits are checked in each dialog class. No simulator is started here, and every
// dialog gets the Sov row.
TEST_F(SeriesProtection, ThePcSideLimitsMustBeInOrderInEveryDialog)
{
    const ProtectionRow row = protectionrows::sov(sov);
    struct Case {
        const char* name;
        int uvpOn, ovpOn, ucpOn, ocpOn;
        const char* uvp;
        const char* ucp;
        int message; // 0: accepted
    };
    // All factories return CProtectDlg, so each dialog class derives from it and shares its soft
    // box and OK handling.
    const std::function<std::unique_ptr<CProtectDlg>(P&)> dialogs[] = {
        [&row](P& f) { return std::make_unique<CProtectDlg>(MachineKind::Sov, f, row); },
        [&row](P& f) { return std::make_unique<CProtectDlg3>(f, row); },
        [&row](P& f) { return std::make_unique<CProtectDlg1>(f, row); },
        [&row](P& f) { return std::make_unique<CProtectDlgNarm>(f, row); },
        [&row](P& f) { return std::make_unique<CProtectDlgNarw>(f, row); },
    };
    for (const auto& make : dialogs) {
        // Frame limits are OVP 5.0 and OCP 1.0. A UVP of 5.0 with both switches on is not below
        // 5.0 and gives 363, while 50.0 passes because the OVP switch is off. A UCP of 2.0 above
        // the OCP of 1.0 gives 364, and 4.9 with 0.5 passes.
        for (const Case& c :
             {Case{"UVP 5.0 with OVP 5.0", 1, 1, 0, 0, "5.0", "0.0", 363},
              Case{"the UVP alone", 1, 0, 0, 0, "50.0", "0.0", 0}, Case{"UCP above OCP", 0, 0, 1, 1, "0.0", "2.0", 364},
              Case{"both in order", 1, 1, 1, 1, "4.9", "0.5", 0}}) {
            SCOPED_TRACE(c.name);
            notifier.clear();
            P frame;
            frame.OvpSoft = 5.0;
            frame.OcpSoft = 1.0;
            std::unique_ptr<CProtectDlg> dlg = make(frame);
            SCOPED_TRACE(dlg->windowTitle().toStdString());
            // Switches 1085 and 1086 belong to UVP and UCP, and 1092 and 1094 to OVP and OCP, with
            // the UVP and UCP values in edits 1089 and 1090.
            for (const auto& [control, on] : {std::pair{1085, c.uvpOn}, std::pair{1092, c.ovpOn},
                                              std::pair{1086, c.ucpOn}, std::pair{1094, c.ocpOn}}) {
                dlg->softBox()->check(control)->setChecked(on == 1);
            }
            // The UVP edit follows its switch before anything is typed.
            EXPECT_EQ(dlg->softBox()->edit(1089)->isEnabled(), c.uvpOn == 1);
            dlg->softBox()->edit(1089)->setText(QString::fromLatin1(c.uvp));
            dlg->softBox()->edit(1090)->setText(QString::fromLatin1(c.ucp));
            dlg->okButton()->click();
            // On acceptance the dialog's soft settings carry the typed UVP and the switch state
            // exactly.
            if (c.message == 0) {
                EXPECT_EQ(dlg->result(), QDialog::Accepted);
                EXPECT_EQ(dlg->softSettings().Uvp, num::toDouble(QString::fromLatin1(c.uvp)));
                EXPECT_EQ(dlg->softSettings().UvpOn, c.uvpOn);
            } else {
                EXPECT_NE(dlg->result(), QDialog::Accepted);
                EXPECT_EQ(notifier.texts(), QStringList{str(c.message)});
            }
        }
    }
}

// Toggling a switch first reads the dialog's edits. An unreadable number in any of them shows one
// message and leaves the switch and the edit it controls unchanged. A readable number lets the
// toggle through.
TEST_F(SeriesProtection, ASwitchTakesTheValuesFirstAndANonNumberStopsIt)
{
    const ProtectionRow row = protectionrows::sov(sov);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CProtectDlg>(P&)> make;
        int badEdit;  // holds no number
        int check;    // the switch changed
        int follower; // the edit it enables or disables
        QString message;
    };
    const QString number = ControlTexts::enterNumber();
    const Case cases[] = {
        {"Sov, a PC-side limit", [&row](P& f) { return std::make_unique<CProtectDlg>(MachineKind::Sov, f, row); }, 1090,
         1085, 1089, number},
        {"Sov, the instrument's OVP", [&row](P& f) { return std::make_unique<CProtectDlg>(MachineKind::Sov, f, row); },
         1087, 1092, 1223, number},
        {"Tiv limits", [&row](P& f) { return std::make_unique<CProtectDlg3>(f, row); }, 1096, 1094, 1095, number},
        {"Narm", [&row](P& f) { return std::make_unique<CProtectDlgNarm>(f, row); }, 1088, 1086, 1090, number},
        {"Narw", [&row](P& f) { return std::make_unique<CProtectDlgNarw>(f, row); }, 1223, 1092, 1223, number},
        {"Duv4w, the UVP switch", [&row](P& f) { return std::make_unique<CProtectDlg1>(f, row); }, 1223, 1139, 1096,
         number},
        {"Duv4w, the end-voltage switch",
         [&row](P& f) {
             // The end-voltage switch 1143 is enabled only while the UVP is on, so this case opens
             // with it already on.
             f.m_bUvpOn = 1;
             return std::make_unique<CProtectDlg1>(f, row);
         },
         1098, 1143, 1097, ControlTexts::enterInteger()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.clear();
        P frame;
        const std::unique_ptr<CProtectDlg> dlg = c.make(frame);
        QCheckBox* box = dlg->check(c.check);
        QLineEdit* follower = dlg->edit(c.follower);
        ASSERT_TRUE(box && follower && dlg->edit(c.badEdit));
        // A disabled switch could not be toggled, which would make the checks below meaningless.
        ASSERT_TRUE(box->isEnabled());
        const bool wasOn = box->isChecked();
        const bool wasEnabled = follower->isEnabled();

        // The framework's message and nothing more: the switch as it was.
        dlg->edit(c.badEdit)->setText(QStringLiteral("1,5"));
        ASSERT_TRUE(toggleByAccessibility(box));
        EXPECT_EQ(notifier.texts(), QStringList{c.message});
        EXPECT_EQ(box->isChecked(), wasOn);
        EXPECT_EQ(follower->isEnabled(), wasEnabled);

        notifier.clear();
        // With "1" in the same edit, the same toggle goes through without any message.
        dlg->edit(c.badEdit)->setText(QStringLiteral("1"));
        ASSERT_TRUE(toggleByAccessibility(box));
        EXPECT_TRUE(notifier.texts().isEmpty());
        EXPECT_NE(box->isChecked(), wasOn);
        EXPECT_NE(follower->isEnabled(), wasEnabled);
    }
}

TEST_F(SeriesProtection, TheTivOvpAloneAndTheNarwWithoutBehaviour)
{
    // The Tiv's OCP edit is disabled even though the frame holds an OCP of 3.0. Its row covers
    // only Ovp, so only the OVP takes part in the exchanges.
    P frame;
    frame.Ocp = 3.0;
    const ProtectionRow tivRow = protectionrows::tivOvp(tiv);
    CProtectDlg tivDlg(MachineKind::Tiv, frame, tivRow);
    EXPECT_FALSE(tivDlg.edit(1088)->isEnabled());
    EXPECT_TRUE(tivDlg.edit(1087)->isEnabled());
    EXPECT_EQ(tivRow.reals(), (QList<double P::*>{&P::Ovp}));
    const ProtectionRow narwRow = protectionrows::narw(narm);
    CProtectDlgNarw narw(frame, narwRow);
    // The Narw has no behaviour combo; the Narm's has two entries.
    EXPECT_EQ(narw.combo(1202), nullptr);
    const ProtectionRow narmRow = protectionrows::narm(narm);
    CProtectDlgNarm narmDlg(frame, narmRow);
    ASSERT_NE(narmDlg.combo(1202), nullptr);
    EXPECT_EQ(narmDlg.combo(1202)->count(), 2);
}

// The Sov reads the OCP before the OVP, so "OVER" arrives after a valid OCP has already been read.
TEST_F(SeriesProtection, AReplyThatIsNoNumberIsAFailureAndKeepsTheFields)
{
    start("legacy", "SOV20-5");
    sim::FaultPlan plan;
    plan.replies << sim::FaultPlan::Reply{"OVPSET?", "OVER"};
    setFaults(plan);
    P frame;
    frame.Ovp = 12.0;
    frame.Ocp = 2.0;
    const ProtectionRow row = protectionrows::sov(sov);
    CProtectDlg dlg(MachineKind::Sov, frame, row);
    dlg.edit(1088)->setText(QStringLiteral("3"));
    dlg.hardBox()->readButton()->click();
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.last().contains(QStringLiteral("OVER"))) << notifier.last().toStdString();
    // Both fields keep what they showed: 12 from the frame, and the typed 3 rather than the OCP
    // just read.
    EXPECT_EQ(dlg.edit(1087)->text(), QStringLiteral("12"));
    EXPECT_EQ(dlg.edit(1088)->text(), QStringLiteral("3"));
    // Neither value from the failed read reaches the frame.
    EXPECT_EQ(frame.Ocp, 2.0); // the OCP that was read is not kept either
}

// The Duv4w's UVP switch 1139 enables the UVP edit, the end-voltage switch and the hours edit. A
// read fills only the instrument block, and OK checks the rest time in hours and minutes.
TEST_F(SeriesProtection, Duv4wRestTimeUvpRulesAndAReadThatKeepsTypedLimits)
{
    start("duv4w", nullptr);
    const ProtectionRow row = protectionrows::duv4w(
        [this](P& v) {
            return duv4w.ReadProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad, v.m_bOppLoad,
                                        v.m_bUvpOn);
        },
        [this](const P& v) {
            return duv4w.WriteProtection(v.m_dOcpHard, v.m_dOppHard, v.m_dUvpHard, v.m_bOcpLoad, v.m_bOppLoad,
                                         v.m_bUvpOn);
        });
    P frame;
    frame.m_bUvpOn = 0;
    frame.m_bCutoff = 1;
    CProtectDlg1 dlg(frame, row);
    // With the UVP off, its edit, the end-voltage switch and the hours edit are all disabled, even
    // though m_bCutoff is 1.
    EXPECT_FALSE(dlg.edit(1096)->isEnabled());
    EXPECT_FALSE(dlg.check(1143)->isEnabled());
    EXPECT_FALSE(dlg.hoursEdit()->isEnabled());
    dlg.check(1139)->click();
    EXPECT_TRUE(dlg.edit(1096)->isEnabled());
    EXPECT_TRUE(dlg.check(1143)->isEnabled());
    EXPECT_TRUE(dlg.hoursEdit()->isEnabled());
    // Turning the end-voltage switch off disables the minutes edit; the second click turns it back
    // on for the rest-time cases.
    dlg.check(1143)->click();
    EXPECT_FALSE(dlg.minutesEdit()->isEnabled());
    dlg.check(1143)->click();

    // A read fills the instrument block only: the PC-side limit just typed stays.
    dlg.softBox()->edit(1223)->setText(QStringLiteral("33.5"));
    // A successful read reports ProtectionRead and leaves edit 1223 of the soft box as typed.
    dlg.hardBox()->readButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(text::ProtectionRead)});
    EXPECT_EQ(dlg.softBox()->edit(1223)->text(), QStringLiteral("33.5"));

    struct Case {
        const char* hours;
        const char* minutes;
        int message;
    };
    // Hours run from 0 to 999 and minutes from 0 to 59: 1000 and -1 hours and 60 minutes are
    // refused. The accepting case comes last because the dialog is reused across cases.
    for (const Case& c : {Case{"1000", "0", text::CutoffHours}, Case{"0", "60", text::CutoffMinutes},
                          Case{"-1", "0", text::CutoffHours}, Case{"999", "59", 0}}) {
        SCOPED_TRACE(std::string(c.hours) + ":" + c.minutes);
        notifier.clear();
        dlg.hoursEdit()->setText(QString::fromLatin1(c.hours));
        dlg.minutesEdit()->setText(QString::fromLatin1(c.minutes));
        dlg.okButton()->click();
        if (c.message != 0) {
            EXPECT_EQ(notifier.texts(), QStringList{str(c.message)});
            EXPECT_NE(dlg.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ((QList<int>{dlg.cutoff().on, dlg.cutoff().hours, dlg.cutoff().minutes}),
                      (QList<int>{1, 999, 59}));
            // The soft box's edit 1223 is what ends up in OvpSoft.
            EXPECT_EQ(dlg.softSettings().OvpSoft, 33.5);
        }
    }
}

// The Zok's fold-back delay is rounded to one decimal and range-checked before anything is sent.
// Its blocks store at once, so Escape keeps written values but drops the unsaved stop switch.
TEST_F(SeriesProtection, ZokFoldBackDelayAndEscapeAfterAWrite)
{
    start("zok", nullptr);
    const ProtectionRow protection =
        protectionrows::zokProtection([this](P& v) { return zok.ReadProtection(v.Ovp, v.Ocp, v.Opp); },
                                      [this](const P& v) { return zok.WriteProtection(v.Ovp, v.Ocp, v.Opp); });
    const ProtectionRow foldback =
        protectionrows::zokFoldback([this](P& v) { return zok.ReadFoldback(v.Protect, v.DelayTime); },
                                    [this](const P& v) { return zok.WriteFoldback(v.Protect, v.DelayTime); });
    P frame;
    frame.Protect = 0;
    frame.ProtectStop = 0;
    CProtectDlg2 dlg(frame, protection, foldback);
    // The dialog must be exposed on screen for the Escape key sent later to reach it.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // With Protect 0 the delay edit is disabled; choosing the CP radio 1022 enables it.
    EXPECT_FALSE(dlg.edit(1113)->isEnabled());
    dlg.radio(1022)->click(); // CP
    EXPECT_TRUE(dlg.edit(1113)->isEnabled());

    // "60.06" rounds to 60.1, which the edit then shows; that is out of range, so the check fails
    // with nothing sent and nothing stored.
    dlg.edit(1113)->setText(QStringLiteral("60.06"));
    clearTranscript();
    dlg.foldbackBox()->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(text::DelayRange)});
    EXPECT_EQ(dlg.edit(1113)->text(), QStringLiteral("60.1"));
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(frame.Protect, 0);

    notifier.clear();
    // "60.04" rounds to 60.0 and passes. The command carries 60.00, and the frame at once holds
    // Protect 3 with DelayTime 60.0.
    dlg.edit(1113)->setText(QStringLiteral("60.04"));
    dlg.foldbackBox()->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(text::FoldbackWritten)});
    EXPECT_TRUE(received().contains(QStringLiteral("OUTP:PROT:FOLD:DEL 60.00")));
    EXPECT_EQ(frame.Protect, 3);
    EXPECT_EQ(frame.DelayTime, 60.0);

    // The OVP written, the stop switched, then Escape: the written values
    // stay, the switch does not.
    notifier.clear();
    // "45.678" is written as 45.68, which the edit then shows and the frame keeps even though the
    // dialog is rejected afterwards.
    dlg.edit(1087)->setText(QStringLiteral("45.678"));
    dlg.protectionBox()->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(text::ZokProtectionWritten)});
    EXPECT_EQ(dlg.edit(1087)->text(), QStringLiteral("45.68"));
    dlg.stopCheck()->click();
    // Escape rejects the dialog; the stop switch was never written, so ProtectStop stays 0.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(frame.Ovp, 45.68);
    EXPECT_EQ(frame.ProtectStop, 0);

    // Close with the focus on it keeps the switch.
    CProtectDlg2 again(frame, protection, foldback);
    again.stopCheck()->click();
    again.okButton()->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.protectStop(), 1);
}

TEST(SeriesProtectionDialogs, EveryControlIsNamedInBothLanguages)
{
    // Static, so the capture-less factories can reach them and they outlive every dialog built on
    // them; the row is default-built because no exchange runs.
    static P frame;
    static const ProtectionRow row;
    NamedDialogs dialogs{
        {"Sov", [] { return std::make_unique<CProtectDlg>(MachineKind::Sov, frame, row); }},
        {"Tiv limits", [] { return std::make_unique<CProtectDlg3>(frame, row); }},
        {"Duv4w", [] { return std::make_unique<CProtectDlg1>(frame, row); }},
        {"Narm", [] { return std::make_unique<CProtectDlgNarm>(frame, row); }},
        {"Narw", [] { return std::make_unique<CProtectDlgNarw>(frame, row); }},
        {"Zok", [] { return std::make_unique<CProtectDlg2>(frame, row, row); }},
    };
    // Runs the naming check on each listed dialog, which is built through its factory.
    expectNamedInBothLanguages(dialogs);
}

} // namespace
} // namespace ivra::test
