// The GPIB board transports against fake board libraries that record their
// calls and forward command lines to an instrument on loopback.

#include "FakeInstrument.h"
#include "instrument/link/BoardLibrary.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/LinkTexts.h"
#include "instrument/link/VisaLibrary.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

using namespace ivra;
using ivra::test::Answer;

namespace {

// The test's handle on one fake library (the same loaded copy the transport uses).
class FakeBoard {
public:
    // dlopen keeps its own count, so the transport freeing its library does
    // not take the test's handle away.
    explicit FakeBoard(const char* name)
        : m_handle(::dlopen((std::string(IVRA_FAKE_GPIB_DIR "/lib") + name + ".so").c_str(), RTLD_NOW))
    {
    }
    // The reset has to run before dlclose because it looks up its symbol through this handle; port
    // 0 gives the fake no instrument to forward to.
    ~FakeBoard()
    {
        if (m_handle) {
            reset(0); // lets go of the instrument connection
            ::dlclose(m_handle);
        }
    }
    // Copying is deleted so that two objects never dlclose the same handle.
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;
    bool loaded() const { return m_handle != nullptr; }
    // fake_reset, fake_calls, fake_set_result and fake_set_status10 are control hooks the fake
    // libraries export beside the board calls; reset takes the loopback port the fake forwards
    // command lines to.
    void reset(int port) { call<void (*)(int)>("fake_reset")(port); }
    // Empty lines are dropped, so an empty record gives an empty list rather than one empty
    // string.
    QStringList calls()
    {
        return QString::fromLatin1(call<const char* (*)()>("fake_calls")())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Makes the named board call return the given value, which is how the failure tests inject a
    // failing result.
    void setResult(const char* fn, int value) { call<void (*)(const char*, int)>("fake_set_result")(fn, value); }
    void setStatus10(int value) { call<void (*)(int)>("fake_set_status10")(value); }

private:
    // Each call looks its symbol up again, so a hook is found by name at the moment it is used.
    template <typename Fn> Fn call(const char* symbol) { return reinterpret_cast<Fn>(::dlsym(m_handle, symbol)); }
    void* m_handle;
};

// SetUp points the board loader at the fake libraries only, so no installed board library is
// picked up, and the instrument answers only "*IDN?"; TearDown empties the search paths again.
struct GpibLink : ::testing::Test {
    void SetUp() override
    {
        BoardLibrary::setSearchPaths({QStringLiteral(IVRA_FAKE_GPIB_DIR)});
        tcp.setHandler([](const QByteArray& line) -> Answer {
            if (line == "*IDN?")
                return {"TORVANE,MOX1,12345678,2.20\r\n"};
            return {};
        });
    }
    void TearDown() override { BoardLibrary::setSearchPaths({}); }

    // Each call starts from fresh Settings, so anything not set here keeps its default; the
    // default address 5 is the 5 that appears in expected calls such as gp_wrt(5,TERM 0) and
    // GpTalk({2,0,5},6).
    void configure(LinkKind kind, int machineKind, int address = 5)
    {
        CInterface::Settings s;
        s.linkKind = static_cast<int>(kind);
        s.machineKind = machineKind;
        s.address = address;
        s.host = QStringLiteral("127.0.0.1");
        link.setSettings(s);
    }

    // The fake clock is installed for the fixture's lifetime through the scoped member below it,
    // so the link's pauses are added up in sleptMs instead of being waited out.
    test::FakeClock clock;
    test::ScopedClock scoped{&clock};
    test::RecordingNotifier notifier;
    // Declared before the link, so the link is destroyed first and closes its connection while the
    // instrument still serves.
    test::FakeTcpInstrument tcp;
    CInterface link;
};

// Each row names the link kind, whether to open through OpenAlternate, the fake library, and the
// exact calls the open must make, in order; all rows reuse the fixture's one link and each ends
// with Close.
TEST_F(GpibLink, EachBoardOpensWithItsCallsAndExchangesALine)
{
    struct Row {
        LinkKind kind;
        bool alternate;
        const char* library;
        QStringList openCalls;
    };
    const QList<Row> rows = {
        {LinkKind::RatocUsbGpib,
         false,
         "U2GPLIB",
         {"gp_init(0,0,0)", "gp_cli()", "gp_ren()", "gp_delm(l,0xA)", "gp_delm(t,0x8A)"}},
        {LinkKind::RatocGpib,
         true,
         "GPLIB2K",
         // The alternate open gives kind 8 the CR delimiters and the set-up commands.
         {"gp_init(0,0,0)", "gp_cli()", "gp_ren()", "gp_tmout(1000)", "gp_delm(l,0x0)", "gp_delm(t,0x80)",
          "gp_wrt(5,TERM 0)", "gp_wrt(5,HEAD 0)"}},
        {LinkKind::InterfaceGpib,
         false,
         "GPC4304",
         {"PciGpibExInitBoard(0,0)", "PciGpibExSetConfig(0,/SDELIM=LF+EOI /RDELIM=LF+EOI)", "PciGpibExSetIfc(0,1)",
          "PciGpibExSetRen(0)"}},
        {LinkKind::ContecGpib,
         false,
         "ApiGpib1",
         {"GpExit()", "GpIni()", "GpBoardsts(10)", "GpIfc(1)", "GpRen()", "GpTimeout(10000)", "GpDelim(3,1)"}},
        {LinkKind::SiclGpib, false, "sicl", {"iopen(gpib0,5)", "itimeout(7,2000)"}},
        {LinkKind::SiclGpib,
         true,
         "RpGpib1",
         {"GpSetParam(127.0.0.1,0,255,1000)", "GpExit()", "GpIni()", "GpIfc(1)", "GpRen()", "GpTimeout(10000)",
          "GpDelim(3,1)", "GpTalk({2,0,5},6)", "GpTalk({2,0,5},6)"}},
        {LinkKind::VisaGpib, true, "gpib", {"ibdev(0,5,0,11,1,0)", "ibclr(3)", "ibwrt(3,6)", "ibwrt(3,6)"}},
    };
    for (const Row& r : rows) {
        // The fake is built inside the loop, so each row's library gets its own reset and is
        // released when the row ends.
        FakeBoard fake(r.library);
        ASSERT_TRUE(fake.loaded()) << r.library;
        fake.reset(tcp.port());
        configure(r.kind, MachineKind::Mox);
        // Open and OpenAlternate both return 1 on success.
        ASSERT_EQ(r.alternate ? link.OpenAlternate() : link.Open(), 1) << r.library;
        // Joining with '|' compares the whole sequence in one string, so a missing, extra or
        // reordered call shows in the failure message.
        EXPECT_EQ(fake.calls().join(QLatin1Char('|')).toStdString(), r.openCalls.join(QLatin1Char('|')).toStdString());
        ASSERT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1) << r.library;
        QString reply;
        ASSERT_EQ(link.ReadLine(reply), 1) << r.library;
        EXPECT_EQ(reply, QStringLiteral("TORVANE,MOX1,12345678,2.20")) << r.library;
        EXPECT_GE(link.Close(), 0);
    }
    // No row may have produced a message for the user; the joined texts show which one did.
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(QLatin1Char('|')).toStdString();
}

// With machine kind 0 a plain Open switches the delimiters and sends the set-up writes that, for
// Mox, only the alternate open sends.
TEST_F(GpibLink, PostOpenCommandsGoThroughTheBoardForOtherMachineKinds)
{
    FakeBoard fake("U2GPLIB");
    fake.reset(tcp.port());
    configure(LinkKind::RatocUsbGpib, 0);
    ASSERT_EQ(link.Open(), 1);
    const QStringList calls = fake.calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("gp_delm(l,0x0)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("gp_delm(t,0x80)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("gp_wrt(5,TERM 0)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("gp_wrt(5,HEAD 0)")));
    link.Close();
}

// Board libraries read a block in one piece (these fakes, like a board whose
// reads end at LF, stop at the first LF): the block is checked against its
// header, and one cut short shows its own message.
TEST_F(GpibLink, BlockReadsOfTheBoardLibrariesAreCheckedAgainstTheirHeader)
{
    // "WHOLE?" answers a complete block, a header "#15" and five bytes; "CUT?" puts an LF after
    // two bytes, so a library that stops at the first LF sees "#15ab" while the header promises 3
    // + 5 = 8 bytes.
    tcp.setHandler([](const QByteArray& line) -> Answer {
        if (line == "WHOLE?")
            return {"#15abcde\n"};
        if (line == "CUT?")
            return {"#15ab\ncd\n"};
        return {};
    });
    struct Row {
        LinkKind kind;
        const char* library;
        // 5 is "#15ab" with its line end stripped; 6 is "#15ab\n" for the library that keeps the
        // LF.
        int cutReceived; // what the library hands over of the cut block
    };
    const QList<Row> rows = {
        {LinkKind::InterfaceGpib, "GPC4304", 5}, // strips the line end
        {LinkKind::ContecGpib, "ApiGpib1", 5},
        {LinkKind::SiclGpib, "sicl", 6},
    };
    for (const Row& r : rows) {
        FakeBoard fake(r.library);
        fake.reset(tcp.port());
        configure(r.kind, MachineKind::Mox);
        ASSERT_EQ(link.Open(), 1) << r.library;
        char buffer[16] = {};
        int received = -1;
        ASSERT_EQ(link.SendLine(QStringLiteral("WHOLE?")), 1) << r.library;
        ASSERT_EQ(link.ReadBytes(buffer, 16, received), 1) << r.library;
        // The LF after the block is not part of the result: 8 bytes, the 3-byte header and 5 data
        // bytes.
        EXPECT_EQ(QByteArray(buffer, received), QByteArray("#15abcde")) << r.library;

        ASSERT_EQ(link.SendLine(QStringLiteral("CUT?")), 1) << r.library;
        // A short block makes ReadBytes return 0, but it still reports how many bytes arrived.
        EXPECT_EQ(link.ReadBytes(buffer, 16, received), 0) << r.library;
        EXPECT_EQ(received, r.cutReceived) << r.library;
        notifier.clear();
        link.ReportError();
        // The message carries both counts, here 5 or 6 received against the 8 the header promised.
        EXPECT_EQ(notifier.last(), linktext::blockShort(r.cutReceived, 8)) << r.library;
        link.Close();
    }
}

// For two rows the expected text is keyed on a different code than the injected value (gp_wrt
// returning 1 gives ratoc(9), iwrite returning 1 gives sicl(3)), so the transport turns the
// library's result into its own code.
TEST_F(GpibLink, FailuresShowTheMakersTexts)
{
    struct Row {
        LinkKind kind;
        const char* library;
        const char* failingCall;
        int value;
        QString text;
    };
    const QList<Row> rows = {
        {LinkKind::RatocUsbGpib, "U2GPLIB", "gp_wrt", 1, linktext::ratoc(9)},
        {LinkKind::InterfaceGpib, "GPC4304", "PciGpibExMastSendData", -13, linktext::interfaceCorp(-13)},
        {LinkKind::ContecGpib, "ApiGpib1", "GpTalk", 252, linktext::contec(252)},
        {LinkKind::SiclGpib, "sicl", "iwrite", 1, linktext::sicl(3)},
    };
    for (const Row& r : rows) {
        FakeBoard fake(r.library);
        fake.reset(tcp.port());
        fake.setResult(r.failingCall, r.value);
        configure(r.kind, MachineKind::Mox);
        // Open still succeeds because the failing call is used only when sending.
        ASSERT_EQ(link.Open(), 1) << r.library;
        notifier.clear();
        EXPECT_EQ(link.SendLine(QStringLiteral("OUTP 1")), 0) << r.library;
        link.ReportError();
        EXPECT_EQ(notifier.last(), r.text) << r.library;
        link.Close();
    }
}

TEST_F(GpibLink, AnEmptyReplyIsAFailedReadWithItsOwnMessage)
{
    // "\r\n" is a line with nothing in it.
    tcp.setHandler([](const QByteArray&) -> Answer { return {"\r\n"}; });
    const QList<std::pair<LinkKind, const char*>> rows = {{LinkKind::RatocUsbGpib, "U2GPLIB"},
                                                          {LinkKind::InterfaceGpib, "GPC4304"},
                                                          {LinkKind::ContecGpib, "ApiGpib1"},
                                                          {LinkKind::SiclGpib, "sicl"}};
    for (const auto& [kind, library] : rows) {
        FakeBoard fake(library);
        fake.reset(tcp.port());
        configure(kind, MachineKind::Mox);
        ASSERT_EQ(link.Open(), 1) << library;
        notifier.clear();
        ASSERT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1) << library;
        QString reply = QStringLiteral("old");
        // A failed read leaves the caller's string untouched, so "old" must still be there.
        EXPECT_EQ(link.ReadLine(reply), 0) << library;
        EXPECT_EQ(reply, QStringLiteral("old")) << library;
        link.ReportError();
        // Every library reports the same GPIB read-failure text, and only that one text.
        EXPECT_EQ(notifier.texts(), QStringList{linktext::visaGpib(4)}) << library;
        // The next exchange starts clean.
        ASSERT_EQ(link.SendLine(QStringLiteral("OUTP 1")), 1) << library;
        link.Close();
    }
}

TEST_F(GpibLink, MissingLibrariesShowTheirOwnTexts)
{
    // No fake library can be found here, so every open fails at loading its library.
    BoardLibrary::setSearchPaths({QStringLiteral("/nonexistent")});
    struct Row {
        LinkKind kind;
        bool alternate;
        QString text;
    };
    const QList<Row> rows = {
        {LinkKind::RatocUsbGpib, false, linktext::gpibMissing()},
        {LinkKind::InterfaceGpib, false, linktext::gpibMissing()},
        {LinkKind::ContecGpib, false, linktext::gpibMissing()},
        {LinkKind::SiclGpib, false, linktext::siclMissing()},
        {LinkKind::SiclGpib, true, linktext::rpGpibMissing()},
    };
    for (const Row& r : rows) {
        notifier.clear();
        configure(r.kind, MachineKind::Mox);
        EXPECT_EQ(r.alternate ? link.OpenAlternate() : link.Open(), 0);
        // Exactly one message per failed open, even though the open fails early.
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_EQ(notifier.last(), r.text);
        // Close runs after the failed open too, so the next row starts from a closed link.
        link.Close();
    }
}

TEST_F(GpibLink, ContecBoardRules)
{
    FakeBoard fake("ApiGpib1");
    fake.reset(tcp.port());
    // Only what this hook makes the status query return is changed here; the expected call list
    // then lacks the IFC call.
    fake.setStatus10(1); // not the system controller: no IFC and REN
    configure(LinkKind::ContecGpib, 0);
    ASSERT_EQ(link.Open(), 1);
    EXPECT_FALSE(fake.calls().contains(QStringLiteral("GpIfc(1)")));
    // With machine kind 0 the delimiter call is GpDelim(1,1), where Mox gets GpDelim(3,1) in the
    // first test.
    EXPECT_TRUE(fake.calls().contains(QStringLiteral("GpDelim(1,1)")));

    // The record is reset here while the link is still open, so the check below sees only what
    // Close does.
    fake.reset(tcp.port());
    fake.setResult("GpBoardsts", 80);
    // With the status call returning 80, Close makes that status query and nothing else, yet still
    // returns 1.
    EXPECT_EQ(link.Close(), 1);
    EXPECT_EQ(fake.calls(), QStringList{QStringLiteral("GpBoardsts(10)")});
}

// Two libraries in one test: the first shows a 7-byte block going out as 8 bytes, the second shows
// the paced write's pauses and its change of end-of-string mode.
TEST_F(GpibLink, SiclBlockWriteSendsOneLfMoreAndNiPacedWritePauses)
{
    FakeBoard sicl("sicl");
    sicl.reset(tcp.port());
    configure(LinkKind::SiclGpib, MachineKind::Mox);
    ASSERT_EQ(link.Open(), 1);
    const char block[] = "#14ABCD";
    ASSERT_EQ(link.WriteBytes(block, 7), 1);
    // iwrite(7,8,0) records the 8 bytes sent: the 7-byte block plus one LF.
    EXPECT_EQ(sicl.calls().last(), QStringLiteral("iwrite(7,8,0)"));
    link.Close();

    FakeBoard ni("gpib");
    ni.reset(tcp.port());
    configure(LinkKind::VisaGpib, MachineKind::Mox);
    ASSERT_EQ(link.OpenAlternate(), 1);
    // Reading the counter before the write isolates the pauses of the paced write from those of
    // the open.
    const auto slept = clock.sleptMs();
    ASSERT_EQ(link.WriteBytesPaced(block, 7), 1);
    // The fake clock counts 4000 ms of pauses for the 7-byte paced write, with no real waiting.
    EXPECT_EQ(clock.sleptMs() - slept, 4000);
    const QStringList calls = ni.calls();
    // The end-of-string mode is switched before the write and set back right after it, as the last
    // three calls show.
    EXPECT_EQ(calls.mid(calls.size() - 3), (QStringList{QStringLiteral("ibeos(3,0x1000)"), QStringLiteral("ibwrt(3,7)"),
                                                        QStringLiteral("ibeos(3,0x140A)")}));
    EXPECT_EQ(link.Close(), 1);
    // Close must take the device out with ibonl(3,0).
    EXPECT_TRUE(ni.calls().contains(QStringLiteral("ibonl(3,0)")));
}

} // namespace

namespace {

// System VISA candidates are emptied, so the built-in VISA serves the GPIB resource and reaches
// the fake library; address 7 shows up as the second argument of ibdev.
TEST_F(GpibLink, GpibThroughTheBuiltInVisaUsesLinuxGpib)
{
    visa::Library::setSystemCandidates({});
    FakeBoard fake("gpib");
    fake.reset(tcp.port());
    configure(LinkKind::VisaGpib, MachineKind::Mox, 7);
    link.setGpibId(QStringLiteral("GPIB0"));
    ASSERT_EQ(link.Open(), 1);
    ASSERT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1);
    QString reply;
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("TORVANE,MOX1,12345678,2.20"));
    EXPECT_EQ(link.Close(), 1);
    EXPECT_EQ(fake.calls().first(), QStringLiteral("ibdev(0,7,0,12,1,0)"));

    // Without the library the resource cannot be served: the "VISA not set up" text.
    BoardLibrary::setSearchPaths({QStringLiteral("/nonexistent")});
    // A second link with the same settings, changing only the board id, so nothing from the first
    // link's successful open carries over.
    CInterface other;
    CInterface::Settings s = link.settings();
    s.gpibId = QStringLiteral("GPIB3"); // no system linux-gpib either on a test machine
    other.setSettings(s);
    notifier.clear();
    // If a real library named gpib loads on this machine, the open below could succeed, so the
    // rest of the test is skipped.
    if (QLibrary(QStringLiteral("gpib"), 0).load()) {
        GTEST_SKIP() << "a linux-gpib library is installed";
    }
    EXPECT_EQ(other.Open(), 0);
    // Only the first line of the message is compared.
    EXPECT_EQ(notifier.last().section(QLatin1Char('\n'), 0, 0), linktext::visaMissing());
    // Puts back the system candidates that the start of the test emptied.
    visa::Library::setSystemCandidates({QStringLiteral("visa"), QStringLiteral("rsvisa")});
}

} // namespace
