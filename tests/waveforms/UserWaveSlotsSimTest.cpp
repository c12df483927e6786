// The user-waveform slots against the simulated instrument: what the
// instrument hears for a block and a per-value write and a read back, the
// title's delay on the fake clock, and what the catalogue, the copies and the
// frame's tables hold after each write, a failure included.

#include "document/UserWaveCatalog.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/MoxDialect.h"
#include "instrument/mox/CMox.h"
#include "platform/TextFile.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ivra;
using namespace ivra::test;

namespace {

// A waveform whose samples differ from point to point and reach both ends.
wave::WavePoints pulse()
{
    wave::WavePoints p{};
    for (int k = 0; k < wave::PointCount; ++k) {
        p[static_cast<std::size_t>(k)] = k < 256 ? 32767 : k < 512 ? -32768 : (k - 768) * 97;
    }
    return p;
}

ArbWaveRecord edited(const QString& name)
{
    ArbWaveRecord r;
    r.kind = ArbWaveKind::Edited;
    r.name = name;
    r.samples = pulse();
    return r;
}

// The fake clock, noting how many messages had gone out at each wait.
class WaitLog final : public Clock {
public:
    WaitLog(FakeClock& clock, const CountingLink& wire) : m_clock(clock), m_wire(wire) {}
    QDateTime now() const override { return m_clock.now(); }
    std::int64_t monotonicMs() const override { return m_clock.monotonicMs(); }
    void sleepMs(int ms) override
    {
        waits.append({m_wire.sent(), ms});
        m_clock.sleepMs(ms);
    }
    QList<QPair<int, int>> waits;

private:
    FakeClock& m_clock;
    const CountingLink& m_wire;
};

class SlotsSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.start({});
        context.mox = &mox;
        context.userWaveFolder = dir.filePath(QStringLiteral("mox"));
        context.waveFolder = dir.filePath(QStringLiteral("data"));
        context.interfaceChoice = 1; // GPIB: the block form
        context.bArbMsg = 0;
        context.titles = &titles;
        context.names = &names;
        context.mismatches = &mismatches;
        context.slotWritten = [this] { ++refreshed; };
        QDir().mkpath(context.waveFolder);
        UserWaveCatalog().fillTables(titles, names);
    }
    void TearDown() override { session.stop(); }

    UserWaveSlots slots() { return UserWaveSlots(context); }
    QStringList catalogue() const { return text::readLines(UserWaveCatalog::pathIn(context.userWaveFolder)).lines; }
    QString copyPath(const QString& title) const { return QDir(context.userWaveFolder).filePath(title + ".mox"); }
    QString slotTitle(int slot)
    {
        QString title;
        session.simulator().withDialect<sim::MoxDialect>(
            [&](sim::MoxDialect& d) { title = d.model().slotTitle(slot); });
        return title;
    }
    // The received lines without the block.
    QStringList lines()
    {
        QStringList out;
        for (const QString& l : session.received()) {
            if (!l.startsWith(QLatin1String("USER12:DATA #"))) {
                out << l;
            }
        }
        return out;
    }
    QByteArray receivedBlock()
    {
        session.received(); // every message has arrived
        for (const sim::TranscriptEntry& e : session.simulator().transcript().entries()) {
            if (e.direction == sim::TranscriptEntry::Direction::Received && e.block) {
                return e.bytes;
            }
        }
        return {};
    }

    FakeClock clock;
    RecordingNotifier notifier;
    SimSession session;
    WaitLog waits{clock, session.wire};
    ScopedClock scoped{&waits};
    CMox mox{session.wire};
    QTemporaryDir dir;
    UserWaveSlotsContext context;
    std::array<QString, 16> titles;
    std::array<QString, 16> names;
    WaveMismatchList mismatches;
    int refreshed = 0;
};

TEST_F(SlotsSim, Slot12InBlockForm)
{
    mismatches.append({"12", "Pulse", "pulse.arb", WaveMismatch::UserFile});
    mismatches.append({"3", "Other", "other.arb", WaveMismatch::UserFile});
    ASSERT_EQ(slots().writeEditorWave(edited(" Pulse "), pulse(), 11, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::Written);

    // The byte order, the block and the title, each exchange on its own link.
    EXPECT_EQ(lines(), (QStringList{"*IDN?", "*CLS", "USER12:DATA:FORM:BORD SWAP", "SYST:ERR?", "*CLS",
                                    "USER12:TITL \"Ivx260101090000\"", "SYST:ERR?"}));
    const QByteArray block = receivedBlock();
    ASSERT_TRUE(block.startsWith("USER12:DATA #42048"));
    ASSERT_GE(block.size(), 18 + 2048);
    // Point 0 is 32767, point 256 -32768, point 1023 255 * 97 = 24735: low byte first.
    EXPECT_EQ(block.mid(18, 2), QByteArray("\xFF\x7F", 2));
    EXPECT_EQ(block.mid(18 + 2 * 256, 2), QByteArray("\x00\x80", 2));
    EXPECT_EQ(block.mid(18 + 2 * 1023, 2), QByteArray("\x9F\x60", 2));
    QByteArray expected("USER12:DATA #42048");
    for (const int sample : pulse()) {
        const auto v = static_cast<std::uint16_t>(sample);
        expected.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
    }
    EXPECT_EQ(block.left(2066), expected);
    // After the block (the fifth message) 100 ms before the link closes,
    // then 500 ms before the title goes.
    EXPECT_EQ(waits.waits, (QList<QPair<int, int>>{{5, 100}, {5, 500}}));
    EXPECT_EQ(clock.sleptMs(), 600);

    EXPECT_EQ(slotTitle(12), QStringLiteral("Ivx260101090000"));
    EXPECT_EQ(catalogue().value(11), QStringLiteral("1\tIvx260101090000\tPulse\tpulse.arb"));
    EXPECT_EQ(catalogue().size(), 16); // made anew: there was none
    EXPECT_EQ(catalogue().value(0), QStringLiteral("0"));
    const ArbWaveFile::ReadResult copy = ArbWaveFile::read(copyPath("Ivx260101090000"));
    ASSERT_TRUE(copy.ok);
    EXPECT_EQ(copy.record.kind, ArbWaveKind::Edited);
    EXPECT_EQ(copy.record.name, QStringLiteral("Pulse"));
    EXPECT_EQ(copy.record.samples, pulse());
    EXPECT_EQ(titles[11], QStringLiteral("Ivx260101090000"));
    EXPECT_EQ(names[11], QStringLiteral("Pulse"));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(mismatches.entries(), (QList<WaveMismatch>{{"3", "Other", "other.arb", WaveMismatch::UserFile}}));
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::SlotWritten)});
}

TEST_F(SlotsSim, PerValueWriteReadBackAndASecondWrite)
{
    context.interfaceChoice = 3; // LAN: one command per value
    ASSERT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 4, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::Written);
    const QStringList sent = session.received();
    // The byte order is set before the values, as the block form sets it.
    EXPECT_EQ(sent.mid(0, 5),
              (QStringList{"*IDN?", "*CLS", "USER5:DATA:FORM:BORD SWAP", "SYST:ERR?", "USER5:DATA:VAL 0,32767"}));
    EXPECT_EQ(sent.filter(QStringLiteral("USER5:DATA:VAL ")).size(), 1024);
    EXPECT_TRUE(sent.contains(QStringLiteral("USER5:DATA:VAL 0,32767")));
    EXPECT_TRUE(sent.contains(QStringLiteral("USER5:DATA:VAL 1023,24735")));
    EXPECT_EQ(sent.last(), QStringLiteral("SYST:ERR?"));
    EXPECT_EQ(sent.at(sent.size() - 2), QStringLiteral("USER5:TITL \"Ivx260101090000\""));
    EXPECT_EQ(catalogue().value(4), QStringLiteral("1\tIvx260101090000\tPulse\tpulse.arb"));

    // Reading back names the waveform from the frame's tables and changes no record.
    session.clearTranscript();
    const std::optional<UserWaveSlots::ReadBack> back = slots().readSlot(5, nullptr);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->points, pulse());
    EXPECT_EQ(back->title, QStringLiteral("Ivx260101090000"));
    EXPECT_EQ(back->name, QStringLiteral("Pulse"));
    EXPECT_EQ(session.received().filter(QStringLiteral("USER5:DATA:VAL? ")).size(), 1024);
    EXPECT_EQ(catalogue().value(4), QStringLiteral("1\tIvx260101090000\tPulse\tpulse.arb"));

    // A second write a second later replaces the copy the first one left.
    clock.advanceMs(1000);
    ASSERT_EQ(slots().writeEditorWave(edited("Again"), pulse(), 4, 0, "again.arb", nullptr),
              UserWaveSlots::Outcome::Written);
    EXPECT_EQ(catalogue().value(4), QStringLiteral("1\tIvx260101090001\tAgain\tagain.arb"));
    EXPECT_FALSE(QFile::exists(copyPath("Ivx260101090000")));
    EXPECT_TRUE(QFile::exists(copyPath("Ivx260101090001")));

    // A title the program never wrote names an unknown waveform.
    session.simulator().withDialect<sim::MoxDialect>([](sim::MoxDialect& d) { d.model().slotTitle(6) = "Foreign"; });
    EXPECT_EQ(slots().readSlot(6, nullptr)->name, str(wavetext::UnknownWave));
    EXPECT_EQ(slots().readSlot(1, nullptr)->name, WaveNames::DefaultWaveNames().at(0));
}

// A failure after the data stops the write: the slot's catalogue line, the
// copies and the tables stay as they were, and no success is reported.
TEST_F(SlotsSim, FailuresStopTheWriteAndLeaveTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(sim::FaultPlan&)> fault;
        bool titleSent;
    };
    const QList<Case> cases = {
        {"link dropped after the data, before the title",
         [](sim::FaultPlan& f) {
             f.dropOn = {true, "USER12:TITL"};
         },
         false},
        {"the instrument refuses the title",
         [](sim::FaultPlan& f) {
             f.errors << sim::FaultPlan::CommandError{"USER12:TITL", -200};
         },
         true},
        {"the instrument refuses the byte order",
         [](sim::FaultPlan& f) {
             f.errors << sim::FaultPlan::CommandError{"USER12:DATA:FORM:BORD", -200};
         },
         false},
    };
    const QStringList before = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1\tIvx1\tOld\told.arb"};
    for (const Case& c : cases) {
        UserWaveCatalog old;
        old.setLines(before);
        ASSERT_TRUE(old.write(context.userWaveFolder));
        ASSERT_TRUE(text::writeLines(copyPath("Ivx1"), {"4\tOld"}).ok);
        old.fillTables(titles, names);
        refreshed = 0;
        notifier.clear();
        sim::FaultPlan plan;
        c.fault(plan);
        session.simulator().instrument().setFaults(plan);

        EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, "pulse.arb", nullptr),
                  UserWaveSlots::Outcome::Failed)
            << c.name;
        EXPECT_EQ(catalogue(), before + QStringList(4, QString())) << c.name;
        EXPECT_TRUE(QFile::exists(copyPath("Ivx1"))) << c.name;
        EXPECT_FALSE(QFile::exists(copyPath("Ivx260101090000"))) << c.name;
        EXPECT_EQ(titles[11], QStringLiteral("Ivx1")) << c.name;
        EXPECT_EQ(refreshed, 0) << c.name;
        EXPECT_FALSE(notifier.texts().contains(str(wavetext::SlotWritten))) << c.name;
        EXPECT_FALSE(notifier.texts().isEmpty()) << c.name; // the driver showed what went wrong
        session.simulator().instrument().setFaults({});
        session.link.Close();
    }
}

TEST_F(SlotsSim, FileFailuresStopTheWrite)
{
    // The copy cannot be made: a folder stands where it would go.
    QDir().mkpath(copyPath("Ivx260101090000"));
    EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::Failed);
    EXPECT_TRUE(notifier.texts().contains(str(wavetext::CopyCreateError)));
    EXPECT_FALSE(QFile::exists(UserWaveCatalog::pathIn(context.userWaveFolder)));
    EXPECT_EQ(titles[11], QStringLiteral("Arb12"));
    QDir(copyPath("Ivx260101090000")).removeRecursively();

    // The catalogue cannot be written.
    QDir().mkpath(UserWaveCatalog::pathIn(context.userWaveFolder));
    notifier.clear();
    EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::Failed);
    EXPECT_EQ(titles[11], QStringLiteral("Arb12"));
    EXPECT_FALSE(notifier.texts().contains(str(wavetext::SlotWritten)));

    // A name the catalogue could not keep is refused before anything is sent.
    session.clearTranscript();
    notifier.clear();
    EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, "pul\tse.arb", nullptr),
              UserWaveSlots::Outcome::Refused);
    EXPECT_TRUE(session.received().isEmpty());
    EXPECT_EQ(notifier.texts().size(), 1);
}

TEST_F(SlotsSim, ChecksAndQuestionsBeforeSending)
{
    context.bArbMsg = 1;
    notifier.script({MessageAnswer::Cancel});
    EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::Cancelled);
    EXPECT_EQ(notifier.texts(), QStringList{num::sprintf(str(wavetext::SlotWriteQuestion).toUtf8().constData(), 12)});
    EXPECT_EQ(slots().writeEditorWave(edited("  "), pulse(), 11, 0, "pulse.arb", nullptr),
              UserWaveSlots::Outcome::NameMissing);
    EXPECT_EQ(slots().writeEditorWave(edited("Pulse"), pulse(), 11, 0, QString(), nullptr),
              UserWaveSlots::Outcome::Refused);
    EXPECT_EQ(notifier.texts().mid(1), (QStringList{str(wavetext::EnterName), str(wavetext::SaveFileFirst)}));
    EXPECT_TRUE(session.received().isEmpty());
}

// A default shape goes back into its own slot under its factory title, with
// no copy and the line "0"; the copy the slot's old line named goes.
TEST_F(SlotsSim, DefaultShapeBackIntoItsSlot)
{
    UserWaveCatalog old;
    old.setLines({"0", "1\tIvx1\tOld\told.arb"});
    ASSERT_TRUE(old.write(context.userWaveFolder));
    ASSERT_TRUE(text::writeLines(copyPath("Ivx1"), {"4\tOld"}).ok);
    mismatches.append({"2", WaveNames::DefaultWaveNames().at(1), str(169), WaveMismatch::FactoryWave});
    ArbWaveRecord shape;
    shape.kind = ArbWaveKind::DefaultShape;
    shape.name = WaveNames::DefaultWaveNames().at(1);
    ASSERT_EQ(slots().writeEditorWave(shape, *DefaultShapes::shape(2), 6, 1, QString(), nullptr),
              UserWaveSlots::Outcome::Written);
    EXPECT_TRUE(session.received().contains(QStringLiteral("USER2:TITL \"RAMP(NEGA)\"")));
    EXPECT_EQ(catalogue().value(1), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(copyPath("Ivx1")));
    EXPECT_EQ(QDir(context.userWaveFolder).entryList({"*.mox"}, QDir::Files), QStringList{"Arbitray.mox"});
    EXPECT_EQ(titles[1], QStringLiteral("Arb2"));
    EXPECT_TRUE(mismatches.isEmpty());
}

} // namespace
