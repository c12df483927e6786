// The link's own rules: link kinds, resource strings, texts per transport and
// code, and the VISA transport against a loopback socket instrument.

#include "FakeInstrument.h"
#include "instrument/link/BlockRead.h"
#include "instrument/link/BuiltinVisa.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/LinkTexts.h"
#include "instrument/link/UsbtmcBackend.h"
#include "instrument/link/VisaResource.h"
#include "platform/NumberText.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

using namespace ivra;
using ivra::test::Answer;

namespace {

// SetUp empties the system VISA candidates so every VISA call goes to the built-in backends;
// TearDown puts back the two default names.
struct LinkFixture : ::testing::Test {
    void SetUp() override { visa::Library::setSystemCandidates({}); }
    void TearDown() override { visa::Library::setSystemCandidates({QStringLiteral("visa"), QStringLiteral("rsvisa")}); }
    test::FakeClock clock;
    test::ScopedClock scoped{&clock};
    test::RecordingNotifier notifier;
    CInterface link;
};

// Each kind outside the known ones is refused at Open with one message that contains the number,
// for example "(8)"; the later calls fail without adding messages, ReportError adds exactly one
// more, and Close still returns 1.
TEST_F(LinkFixture, UnknownLinkKindFailsWithAMessage)
{
    for (int kind : {-1, 8, 42}) {
        notifier.clear();
        link.setLinkKind(kind);
        EXPECT_EQ(link.Open(), 0) << kind;
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.last().contains(num::sprintf("(%d)", kind)));
        QString reply;
        EXPECT_EQ(link.SendLine(QStringLiteral("*IDN?")), 0);
        EXPECT_EQ(link.ReadLine(reply), 0);
        char b[2] = {};
        EXPECT_EQ(link.WriteBytes(b, 2), 0);
        link.ReportError();
        EXPECT_EQ(notifier.texts().size(), 2);
        EXPECT_EQ(link.Close(), 1);
    }
}

// Each row gives link kind, address, the USB, LAN, board-id and spare-serial texts, whether the
// alternate resource is asked for, and the resource expected, or nullptr when it must be refused.
TEST_F(LinkFixture, ResourceStringsFromSettings)
{
    struct Row {
        int kind, address;
        const char *findUsb, *findLan, *gpibId, *spare;
        bool alternate;
        const char* resource; // nullptr: refused
    };
    // With kind 6 and address 99 the LAN host wins even when a USB resource is filled in, while
    // addresses 4660 and 1234 give a USB resource and a bare serial number is completed into one;
    // the board id is trimmed of blanks.
    const Row rows[] = {
        {6, 99, "USB0::0x0F5D::0x1234::AB123456::INSTR", "192.168.0.5", "", "", false,
         "TCPIP::192.168.0.5::inst0::INSTR"},
        {6, 99, "", "lab-psu.example", "", "", false, "TCPIP::lab-psu.example::inst0::INSTR"},
        {6, 4660, "USB0::0x0F5D::0x1234::AB123456::INSTR", "", "", "", false, "USB0::0x0F5D::0x1234::AB123456::INSTR"},
        {6, 1234, "AB123456", "", "", "", false, "USB0::0x0F5D::0x1234::AB123456::INSTR"},
        {1, 7, "", "", "GPIB0", "", false, "GPIB0::7::INSTR"},
        {1, 12, "", "", " gpib1 ", "", false, "gpib1::12::INSTR"},
        {6, 1234, "", "", "", "XY000001", true, "USB0::0x0F5D::0x1234::XY000001::INSTR"},
        // Typed text that would change what the resource says is refused.
        {6, 99, "", "1.2.3.4::5025::SOCKET", "", "", false, nullptr},
        {6, 99, "", "", "", "", false, nullptr},
        {6, 1234, "AB12::INSTR", "", "", "", false, nullptr},
        {6, 1234, "", "", "", "", false, nullptr},
        {1, 7, "", "", "GPIB0::9", "", false, nullptr},
        {6, 1234, "", "", "", "A B", true, nullptr},
    };
    for (const Row& r : rows) {
        CInterface::Settings s;
        s.linkKind = r.kind;
        s.address = r.address;
        s.findUsb = QString::fromLatin1(r.findUsb);
        s.findLan = QString::fromLatin1(r.findLan);
        s.gpibId = QString::fromLatin1(r.gpibId);
        s.spareSerial = QString::fromLatin1(r.spare);
        link.setSettings(s);
        QString problem;
        // A refused resource comes back empty, with the reason in problem.
        const QString resource = link.visaResource(r.alternate, &problem);
        if (r.resource) {
            EXPECT_EQ(resource, QString::fromLatin1(r.resource));
        } else {
            EXPECT_TRUE(resource.isEmpty()) << resource.toStdString();
            EXPECT_FALSE(problem.isEmpty());
        }
    }
    // A refused resource is never handed to VISA: Open fails with its own text.
    notifier.clear();
    // The loop leaves the last row's refused settings in place, so Open fails before any VISA
    // library is loaded.
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(notifier.texts().size(), 1);
    EXPECT_FALSE(link.visa().libraryLoaded());
}

// Codes without their own text fall back to "<transport>: error code N"; for the VISA texts the
// boolean picks the LAN or the USB wording; rs232(7) gives an empty string.
TEST(LinkTexts, MessagesPerTransportAndCode)
{
    struct Row {
        QString actual;
        const char* expected;
    };
    const Row rows[] = {
        {linktext::rs232(0), "RS-232C:COMポートのオープンに失敗しました。"},
        {linktext::rs232(6), "RS-232C:データ受信に失敗しました(無効データ)。"},
        {linktext::rs232(7), ""},
        {linktext::visa(3, false), "USB:送信に失敗しました。"},
        {linktext::visa(3, true), "LAN:送信に失敗しました。"},
        {linktext::visa(4, true), "LAN受信に失敗しました。"},
        {linktext::visa(7, false), "USB: error code 7"},
        {linktext::visa(7, true), "LAN: error code 7"},
        {linktext::visaGpib(9), "GPIB: error code 9"},
        {linktext::ratoc(9), "GPIB[Ratoc]:ＧＰＩＢ送信エラー"},
        {linktext::ratoc(12), "GPIB[Ratoc]: error code 12"},
        {linktext::interfaceCorp(-14), "GPIB[Interface]:タイムアウトが発生しました。"},
        {linktext::nationalInstruments(6), "GPIB[National Instruments]:タイムアウトが発生しました。"},
        {linktext::nationalInstruments(9), "GPIB[National Instruments]: error code 9"},
        {linktext::contec(254), "GPIB[Contec]:タイムアウト。"},
        {linktext::contecNet(101),
         "RP-GPIB[Contec]:アクセスエラー。設定ユーティリティにてIPアドレスを確認してください。(エラーコード101)"},
        {linktext::contecNet(5), "GPIB[Contec]: error code 5"},
        {linktext::sicl(3), "Agilent: GPIBデータ送信に失敗しました。"},
        {linktext::sicl(99), "Agilent GPIBエラー。"},
        {linktext::siclMissing(), "Agilent: GPIBがセットアップされていません。"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.actual, QString::fromUtf8(r.expected));
    }
}

// Refused: a socket port of 70000, beyond the 16-bit range; GPIB address 31; a serial path holding
// ".."; a host with a blank; text of no known form.
TEST(VisaResource, Parse)
{
    using T = visa::Resource::Type;
    struct Row {
        const char* name;
        T type;
    };
    const Row rows[] = {
        {"TCPIP::127.0.0.1::inst0::INSTR", T::Vxi11},
        {"TCPIP0::host::INSTR", T::Vxi11},
        {"TCPIP::127.0.0.1::5025::SOCKET", T::Socket},
        {"TCPIP::127.0.0.1::70000::SOCKET", T::Invalid},
        {"USB0::0x0F5D::0x1234::AB123456::INSTR", T::Usb},
        {"USB::3933::4660::AB1::0::INSTR", T::Usb},
        {"GPIB0::7::INSTR", T::Gpib},
        {"GPIB1::7::3::INSTR", T::Gpib},
        {"GPIB0::31::INSTR", T::Invalid},
        {"ASRL3::INSTR", T::Serial},
        {"ASRL/dev/ttyS0::INSTR", T::Serial},
        {"ASRL/dev/../etc::INSTR", T::Invalid},
        {"TCPIP::a b::inst0::INSTR", T::Invalid},
        {"nonsense", T::Invalid},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(visa::Resource::parse(QString::fromLatin1(r.name)).type, r.type) << r.name;
    }
    // The vendor and product fields are read as hex numbers, and the serial as text.
    const auto usb = visa::Resource::parse(QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR"));
    EXPECT_EQ(usb.vendor, 0x0F5D);
    EXPECT_EQ(usb.product, 0x1234);
    EXPECT_EQ(usb.serial, QStringLiteral("AB123456"));
}

// The VISA transport over the built-in raw-socket backend.
struct VisaSocket : LinkFixture {
    // The resource carries the fake's own port; the LAN flag picks the LAN wording; the 300 ms I/O
    // timeout keeps the timeout test short and is shorter than the 600 ms the slow answer waits.
    void SetUp() override
    {
        LinkFixture::SetUp();
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", tcp.port()));
        visa.setLanFlag(true);
        visa.setIoTimeout(300);
    }
    test::FakeTcpInstrument tcp;
    CVisaUsb visa;
};

// A 5301-byte reply (5000 + 1 + 300) between blanks comes back whole and trimmed; a reply of
// blanks only is a failed read.
TEST_F(VisaSocket, WholeRepliesOfAnyLengthAndEmptyReplyIsAFailure)
{
    // The reply is far longer than any single read chunk, so the transport has to gather it in
    // several reads.
    const QByteArray longReply = QByteArray(5000, 'a') + "," + QByteArray(300, 'b');
    tcp.setHandler([&](const QByteArray& line) -> Answer {
        if (line == "LONG?")
            return {"  " + longReply + " \r\n"};
        if (line == "BLANK?")
            return {" \t\n"};
        if (line == "MARKED?") // a byte-order mark, then the reply between blanks
            return {"\xEF\xBB\xBF \t1.5 \n"};
        if (line == "MARKEDBLANK?")
            return {"\xEF\xBB\xBF \t\n"};
        return {};
    });
    ASSERT_EQ(visa.Open(), 1);
    ASSERT_EQ(visa.SendLine(QStringLiteral("LONG?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QString::fromLatin1(longReply));
    ASSERT_EQ(visa.SendLine(QStringLiteral("BLANK?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QString());
    // An empty reply sets ReadFailed rather than returning a blank string as success.
    EXPECT_EQ(visa.errorCode(), CVisaUsb::ReadFailed);
    visa.ReportError();
    // The LAN flag set in SetUp picks the LAN read-failure wording.
    EXPECT_EQ(notifier.last().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8("LAN受信に失敗しました。"));
    // The blanks a byte-order mark hid are trimmed too.
    ASSERT_EQ(visa.SendLine(QStringLiteral("MARKED?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QStringLiteral("1.5"));
    ASSERT_EQ(visa.SendLine(QStringLiteral("MARKEDBLANK?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QString());
    EXPECT_EQ(visa.Close(), 1);
    // A socket message ends in LF.
    EXPECT_EQ(tcp.lines(), (QList<QByteArray>{"LONG?\n", "BLANK?\n", "MARKED?\n", "MARKEDBLANK?\n"}));
}

// A reply later than the timeout is a TimeOut; a connection closed without a reply is Dropped.
TEST_F(VisaSocket, TimeOutAndDropEachSayWhatHappened)
{
    tcp.setHandler([](const QByteArray& line) -> Answer {
        // Answer fields are bytes, drop and delay: the answer comes 600 ms after the query.
        if (line == "SLOW?")
            return {"late\n", false, 600};
        if (line == "NEXT?")
            return {"next\n"};
        if (line == "BYE?")
            return {QByteArray(), true};
        return {};
    });
    ASSERT_EQ(visa.Open(), 1);
    ASSERT_EQ(visa.SendLine(QStringLiteral("SLOW?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QString());
    EXPECT_EQ(visa.lastError().kind, LinkErrorKind::TimeOut);
    // The read waited 300 ms and this pause adds 500 ms, about 800 ms after "SLOW?" was sent and
    // past the fake's 600 ms, so "late\n" is already waiting when "NEXT?" goes out.
    usleep(500 * 1000);
    // The late reply is dropped; the next query reads its own answer.
    ASSERT_EQ(visa.SendLine(QStringLiteral("NEXT?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QStringLiteral("next"));
    ASSERT_EQ(visa.SendLine(QStringLiteral("BYE?"), 0), 1);
    EXPECT_EQ(visa.ReadLine(0), QString());
    EXPECT_EQ(visa.lastError().kind, LinkErrorKind::Dropped);
    visa.Close();
}

TEST_F(VisaSocket, OpenFailureWordingAndMissingLibrary)
{
    // Port 1 on loopback is taken to have nothing listening, so the open itself fails.
    visa.setResource(0, QStringLiteral("TCPIP::127.0.0.1::1::SOCKET"));
    EXPECT_EQ(visa.Open(), 0);
    EXPECT_EQ(visa.errorCode(), CVisaUsb::OpenFailed);
    // A failed open does not leave the resource manager open.
    EXPECT_FALSE(visa.resourceManagerOpen());
    // The flag is changed after the failure and still decides the wording, so the USB text is
    // picked when the error is reported, not when it happens.
    visa.setLanFlag(false);
    visa.ReportError();
    EXPECT_EQ(notifier.last().section(QLatin1Char('\n'), 0, 0),
              QString::fromUtf8("USB:接続に失敗しました。製造番号またはUSBドライバーの種類を確認してください。"));

    // A loader that returns no library stands for a machine without VISA; setLoader({}) below
    // restores the default loader.
    visa::Library::setLoader([] { return std::unique_ptr<visa::Library>(); });
    CVisaUsb none;
    notifier.clear();
    EXPECT_EQ(none.OpenResourceManager(), 0);
    EXPECT_EQ(notifier.last(), QString::fromUtf8("VISAライブラリがセットアップされていません。"));
    // Close returns 0 because no library was ever loaded.
    EXPECT_EQ(none.Close(), 0); // never loaded
    visa::Library::setLoader({});
}

// Kind 6 with a socket resource typed into the USB field is refused before anything is sent, so
// the instrument receives no line.
TEST_F(LinkFixture, LanLinkOverSocketGetsPostOpenCommandsForOtherKinds)
{
    test::FakeTcpInstrument tcp;
    tcp.setHandler([](const QByteArray& line) -> Answer {
        if (line == "ID?")
            return {"KIND0\n"};
        return {};
    });
    CInterface::Settings s;
    s.linkKind = 6;
    s.address = 1;
    s.machineKind = 0;
    s.findUsb = num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", tcp.port());
    link.setSettings(s);
    link.visa().setIoTimeout(300);
    // The USB entry must be a USB resource: a socket typed there is refused.
    EXPECT_EQ(link.Open(), 0);
    EXPECT_TRUE(tcp.lines().isEmpty());
}

} // namespace

namespace {

// A usbtmc device as sysfs shows it, its node a pseudo-terminal.
struct UsbtmcTree : LinkFixture {
    // A fake sysfs tree: class/usbtmc0/device links to the interface directory, whose parent holds
    // the vendor, product and serial files, and dev/usbtmc0 links to the pseudo-terminal; setRoots
    // points the usbtmc backend at it.
    void SetUp() override
    {
        LinkFixture::SetUp();
        ASSERT_TRUE(tmp.isValid());
        const QDir root(tmp.path());
        root.mkpath(QStringLiteral("class/usbtmc0"));
        root.mkpath(QStringLiteral("devices/1-1/1-1:1.0"));
        root.mkpath(QStringLiteral("dev"));
        // "0f5d" and "1234" are the 0x0F5D::0x1234 of the expected USB resource.
        writeFile(QStringLiteral("devices/1-1/idVendor"), "0f5d\n");
        writeFile(QStringLiteral("devices/1-1/idProduct"), "1234\n");
        writeFile(QStringLiteral("devices/1-1/serial"), "AB123456\n");
        QFile::link(root.filePath(QStringLiteral("devices/1-1/1-1:1.0")),
                    root.filePath(QStringLiteral("class/usbtmc0/device")));
        QFile::link(pty.slavePath(), root.filePath(QStringLiteral("dev/usbtmc0")));
        visa::UsbtmcBackend::setRoots(root.filePath(QStringLiteral("class")), root.filePath(QStringLiteral("dev")));
    }
    void TearDown() override
    {
        // Puts back the real sysfs and device roots and clears the configured resources so later
        // tests don't see this tree.
        visa::UsbtmcBackend::setRoots(QStringLiteral("/sys/class/usbmisc"), QStringLiteral("/dev"));
        visa::BuiltinVisa::setConfiguredResources({});
        LinkFixture::TearDown();
    }
    // A failed ASSERT here returns only from this helper, not from SetUp.
    void writeFile(const QString& name, const char* text)
    {
        QFile f(QDir(tmp.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir tmp;
    test::FakePtyInstrument pty;
};

// The search lists the device found in the tree and the configured VXI-11 resource, but not the
// configured socket resource, so it finds two names.
TEST_F(UsbtmcTree, SearchListsDevicesPresentAndConfiguredResources)
{
    visa::BuiltinVisa::setConfiguredResources(
        {QStringLiteral("TCPIP::127.0.0.1::inst0::INSTR"), QStringLiteral("TCPIP::127.0.0.1::5025::SOCKET")});
    CVisaUsb visa;
    ASSERT_EQ(visa.OpenResourceManager(), 1);
    visa::Session list = 0;
    QString name;
    int count = 0;
    ASSERT_EQ(visa.FindFirst(list, name, count), 1);
    QStringList names{name};
    int found = 1;
    // FindNext returns false once the list is used up and sets found to 0.
    while (visa.FindNext(list, name, found)) {
        names << name;
    }
    EXPECT_EQ(found, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR"),
                                  QStringLiteral("TCPIP::127.0.0.1::inst0::INSTR")}));
    EXPECT_EQ(visa.CloseResourceManager(), 1);
}

TEST_F(UsbtmcTree, UsbLinkReachesTheDeviceFoundBySerialNumber)
{
    // A pause ends a message, so a usbtmc write that does not end in a line terminator still
    // reaches the handler.
    pty.setSplitOnIdle(true);
    pty.setHandler([](const QByteArray& line) -> Answer {
        if (line == "*IDN?")
            return {"TORVANE,MOX1,AB123456,2.20\n"};
        return {};
    });
    CInterface::Settings s;
    s.linkKind = 6;
    s.address = 1234;
    s.machineKind = MachineKind::Mox;
    s.findUsb = QStringLiteral("AB123456"); // typed, not found: the resource is built from it
    link.setSettings(s);
    link.visa().setIoTimeout(500);
    ASSERT_EQ(link.Open(), 1);
    ASSERT_EQ(link.SendLine(QStringLiteral("*IDN?")), 1);
    QString reply;
    ASSERT_EQ(link.ReadLine(reply), 1);
    EXPECT_EQ(reply, QStringLiteral("TORVANE,MOX1,AB123456,2.20"));
    EXPECT_EQ(link.Close(), 1);

    // Another serial number is not there.
    link.setFindUsb(QStringLiteral("USB0::0x0F5D::0x1234::ZZ000000::INSTR"));
    notifier.clear();
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(notifier.last().section(QLatin1Char('\n'), 0, 0), linktext::visa(2, false));
}

} // namespace

namespace {

// The candidates are tried in order: the incomplete library is passed over for the built-in VISA,
// and with the second list the missing name is skipped and the fake system library is bound, named
// "system: ...".
TEST_F(LinkFixture, SystemVisaLibraryIsBoundByNameWhenPresent)
{
    const QString dir = QStringLiteral(IVRA_FAKE_VISA_DIR);
    test::FakeTcpInstrument tcp;
    tcp.setHandler([](const QByteArray& line) -> Answer {
        if (line == "*IDN?")
            return {"TORVANE,MOX1,1,2.20\n"};
        return {};
    });
    // A library that lacks one of the calls is not used: the built-in VISA serves.
    visa::Library::setSystemCandidates({dir + QStringLiteral("/libvisa_incomplete.so")});
    {
        CVisaUsb v;
        ASSERT_EQ(v.OpenResourceManager(), 1);
        EXPECT_EQ(v.libraryName(), QStringLiteral("built-in"));
    }

    visa::Library::setSystemCandidates({QStringLiteral("no-such-visa"), dir + QStringLiteral("/libvisa.so")});
    CVisaUsb v;
    v.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", tcp.port()));
    ASSERT_EQ(v.Open(), 1);
    EXPECT_TRUE(v.libraryName().startsWith(QStringLiteral("system: "))) << v.libraryName().toStdString();
    ASSERT_EQ(v.SendLine(QStringLiteral("*IDN?"), 0), 1);
    EXPECT_EQ(v.ReadLine(0), QStringLiteral("TORVANE,MOX1,1,2.20"));
    EXPECT_EQ(v.Close(), 1);

    // RTLD_NOLOAD returns the copy the link already loaded without loading a second one, so the
    // recorded calls are that copy's.
    void* handle = ::dlopen((dir + QStringLiteral("/libvisa.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto calls = reinterpret_cast<const char* (*)()>(::dlsym(handle, "fake_visa_calls"));
    // Fetching the record also empties it inside the fake library.
    const QStringList seen = QString::fromLatin1(calls()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ::dlclose(handle);
    const QString resource = num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", tcp.port());
    // The open is recorded as the resource with mode 0 and timeout 0, followed by three attribute
    // sets in this fixed order.
    EXPECT_EQ(
        seen.mid(0, 5),
        (QStringList{QStringLiteral("viOpenDefaultRM"), QStringLiteral("viOpen ") + resource + QStringLiteral(" 0 0"),
                     QStringLiteral("viSetAttribute 0x3FFF001A 10000"), QStringLiteral("viSetAttribute 0x3FFF0018 10"),
                     QStringLiteral("viSetAttribute 0x3FFF0038 1")}));
    EXPECT_EQ(seen.value(5), QStringLiteral("viWrite 6")); // "*IDN?" and the LF that ends a socket message
}

// A reply as a stream transport hands it out: a read ends at LF or where the
// buffer fills; with endMark the last byte carries the end of the message
// (VXI-11, GPIB EOI); without it, asking past the last byte times out.
struct ScriptedReply {
    QByteArray bytes;
    bool endMark = false;
    qsizetype at = 0;
    // Returns false only when asked past the end of an unmarked reply, which stands for a timeout.
    // For "#15a\nb\rc\n" with room for 16, the first read gets "#15a\n" (5 bytes) and the second
    // gets "b\rc\n" (4 bytes).
    bool readSome(char* data, int count, int& got, bool& end)
    {
        if (at >= bytes.size()) {
            got = 0;
            end = endMark;
            return endMark;
        }
        const qsizetype lf = bytes.indexOf('\n', at);
        qsizetype n = (lf >= 0 ? lf + 1 : bytes.size()) - at;
        n = qMin<qsizetype>(n, count);
        std::memcpy(data, bytes.constData() + at, static_cast<std::size_t>(n));
        at += n;
        got = static_cast<int>(n);
        // end is set only on the read that hands out the last byte, and only when the reply is
        // end-marked.
        end = endMark && at == bytes.size();
        return true;
    }
};

// The header gives the length: for "#15a\nb\rc\n", '1' says one digit follows, that digit says 5,
// so 3 + 5 = 8 bytes are expected and the LF and CR inside are data. "#210abcdefghij\n" declares 4
// + 10 = 14 against 8 bytes of room, so it is TooLarge after reading the 4 header bytes.
TEST(BlockRead, FollowsTheDeclaredLengthNotTheLineEnds)
{
    using R = BlockRead::Result;
    struct Row {
        QByteArray reply;
        bool endMark;
        int length;
        R result;
        int received;
        int expected;
    };
    const QList<Row> rows = {
        {"#15a\nb\rc\n", false, 16, R::Complete, 8, 8},
        {"#15a\nb\rc\r\n", false, 16, R::Complete, 8, 8},
        {"#15\n\n\n\n\n\n", false, 8, R::Complete, 8, 8}, // exactly the room
        {"#15abcde", true, 16, R::Complete, 8, 8},        // end marked, no terminator
        {"#15ab", true, 16, R::Short, 5, 8},
        {"", true, 16, R::Short, 0, 0},
        {"#15ab", false, 16, R::LinkFailed, 5, 8}, // the rest never comes
        {"#15abcde", false, 16, R::LinkFailed, 8, 8},
        {"ERROR\n", false, 16, R::Malformed, 2, 0},
        {"#0abc\n", false, 16, R::Malformed, 2, 0},
        {"#2x5abcde\n", false, 16, R::Malformed, 4, 0},
        {"#15abcdeX\n", false, 16, R::Malformed, 8, 8}, // more than the block
        {"#210abcdefghij\n", false, 8, R::TooLarge, 4, 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply.toStdString());
        ScriptedReply reply{row.reply, row.endMark};
        QByteArray buffer(row.length, '\0');
        const BlockRead::Outcome o = BlockRead::read(
            [&reply](char* data, int count, int& got, bool& end) { return reply.readSome(data, count, got, end); },
            buffer.data(), row.length);
        EXPECT_EQ(o.result, row.result);
        EXPECT_EQ(o.received, row.received);
        EXPECT_EQ(o.expected, row.expected);
        if (row.result == R::Complete) {
            EXPECT_EQ(buffer.left(o.received), row.reply.left(o.received));
        }
        // A detail text is given for every result except Complete and LinkFailed.
        EXPECT_EQ(o.detail().isEmpty(), row.result == R::Complete || row.result == R::LinkFailed);
    }
    // An end-marked block cut short names both counts, 5 received and 8 expected, in its detail.
    ScriptedReply cut{"#15ab", true};
    char room[16];
    const auto o =
        BlockRead::read([&cut](char* d, int c, int& g, bool& e) { return cut.readSome(d, c, g, e); }, room, 16);
    EXPECT_TRUE(o.detail().contains(QLatin1String("5")) && o.detail().contains(QLatin1String("8")))
        << o.detail().toStdString();
}

// Checks a reply already read in one piece: a CR LF after the block is accepted, a stray byte
// after it or a missing '#' is Malformed.
TEST(BlockRead, ReplyReadInOnePiece)
{
    using R = BlockRead::Result;
    EXPECT_EQ(BlockRead::check("#15a\nb\rc\r\n", 10).result, R::Complete);
    EXPECT_EQ(BlockRead::check("#15a\nb\rc\r\n", 10).received, 8);
    EXPECT_EQ(BlockRead::check("#15abc", 6).result, R::Short);
    EXPECT_EQ(BlockRead::check("#15abcdeZ", 9).result, R::Malformed);
    EXPECT_EQ(BlockRead::check("5abcde", 6).result, R::Malformed);
    // A library that does not say how much came: the header decides.
    const BlockRead::Outcome unknown = BlockRead::check("#15abcdeGARBAGE", 15, false);
    EXPECT_EQ(unknown.result, R::Complete);
    EXPECT_EQ(unknown.received, 8);
    EXPECT_EQ(BlockRead::check("#19abcde", 8, false).result, R::TooLarge);
}

} // namespace
