// The rules behind the interface dialog and the command console.

#include "instrument/dialogs/CommandConsole.h"
#include "instrument/dialogs/InterfaceDlgValues.h"
#include "instrument/dialogs/InterfaceSearch.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(InterfaceSearch, ClassifiesResourcesIntoTheThreeLists)
{
    // Covers USB, LAN instrument and LAN socket resources, two GPIB boards with a shared prefix, a
    // lowercase repeat of one board, a serial port and an 80-character USB serial.
    const QStringList found = {
        QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR"),
        QStringLiteral("TCPIP::192.168.1.20::inst0::INSTR"),
        QStringLiteral("GPIB10::3::INSTR"),
        QStringLiteral("GPIB1::5::INSTR"), // not hidden by GPIB10
        QStringLiteral("gpib1::7::INSTR"), // the same board again
        QStringLiteral("TCPIP::10.0.0.1::5025::SOCKET"),
        QStringLiteral("ASRL1::INSTR"),
        QStringLiteral("USB0::0x0F5D::0x1234::") + QString(80, QLatin1Char('S')) + QStringLiteral("::INSTR"),
    };
    const InterfaceSearchResult r = InterfaceSearch::classify(found);
    // Serials come from USB resources in full, however long they are.
    EXPECT_EQ(r.serials, (QStringList{QStringLiteral("AB123456"), QString(80, QLatin1Char('S'))}));
    EXPECT_EQ(r.usbResources.size(), 2);
    // Only the INSTR form of a TCPIP resource gives a host; the SOCKET resource and the serial
    // port appear in no list.
    EXPECT_EQ(r.hosts, QStringList{QStringLiteral("192.168.1.20")});
    EXPECT_EQ(r.lanResources, QStringList{QStringLiteral("TCPIP::192.168.1.20::inst0::INSTR")});
    // Boards keep the order and spelling in which they were first seen, and the lowercase "gpib1"
    // adds nothing.
    EXPECT_EQ(r.gpibBoards, (QStringList{QStringLiteral("GPIB10"), QStringLiteral("GPIB1")}));
    // Matching ignores case but needs the whole board name, so the prefix "GPIB" finds nothing.
    EXPECT_EQ(InterfaceSearch::matchIndex(r.gpibBoards, QStringLiteral("gpib1")), 1);
    EXPECT_EQ(InterfaceSearch::matchIndex(r.gpibBoards, QStringLiteral("GPIB")), -1);
}

TEST(InterfaceDlgValues, ChecksOfTheConnectionTestAndOk)
{
    using P = InterfaceDlgValues::Purpose;
    InterfaceSearchResult found;
    found.usbResources = {QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR")};
    found.serials = {QStringLiteral("AB123456")};

    struct Row {
        int choice;
        int maker;
        const char* text;
        P purpose;
        QString message; // empty: accepted
    };
    // Each row puts the same text into all three fields, and the choice decides which field is
    // checked. A 7- or 9-character serial is refused for the connection test but accepted for Ok.
    const QList<Row> rows = {
        {1, 1, "  ", P::Ok, str(465)},
        {1, 5, "", P::Ok, QString()}, // the USB adapter needs no GPIB ID
        {1, 1, " GPIB0 ", P::Ok, QString()},
        {1, 1, "GPIB0::9", P::Ok, QStringLiteral("x")},
        {2, 1, "", P::Ok, str(349)},
        {2, 1, "AB12345", P::ConnectionTest, str(353)},
        {2, 1, "AB1234567", P::ConnectionTest, str(353)},
        {2, 1, "AB12345", P::Ok, QString()},
        {2, 1, "AB1234567", P::Ok, QString()},
        {2, 1, "AB12::IN", P::ConnectionTest, QStringLiteral("x")},
        {3, 1, "", P::ConnectionTest, str(464)},
        {3, 1, "1.2.3.4::5025::SOCKET", P::Ok, QStringLiteral("x")},
        {3, 1, " 192.168.0.9 ", P::ConnectionTest, QString()},
    };
    for (const Row& r : rows) {
        InterfaceDlgValues v;
        v.linkChoice = r.choice;
        v.maker = r.maker;
        // A fresh value object per row keeps one row's findings out of the next.
        v.gpibId = v.serial = v.lanText = QString::fromLatin1(r.text);
        const QString message = v.check(r.purpose, found);
        if (r.message.isEmpty()) {
            EXPECT_TRUE(message.isEmpty()) << r.text << ": " << message.toStdString();
        } else if (r.message == QLatin1String("x")) {
            EXPECT_FALSE(message.isEmpty()) << r.text; // refused before it reaches a resource name
        } else {
            EXPECT_EQ(message, r.message) << r.text;
        }
    }

    // A serial number the search found gives its whole resource; a typed one stays as typed.
    InterfaceDlgValues v;
    v.linkChoice = 2;
    v.serial = QStringLiteral(" AB123456");
    // The serial is trimmed and matched against the search result, and on a match findUsb gets
    // that whole resource.
    EXPECT_TRUE(v.check(P::ConnectionTest, found).isEmpty());
    EXPECT_EQ(v.findUsb, found.usbResources.first());
    v.serial = QStringLiteral("ZZ000001");
    EXPECT_TRUE(v.check(P::Ok, found).isEmpty());
    // A serial the search did not find is kept as typed.
    EXPECT_EQ(v.findUsb, QStringLiteral("ZZ000001"));
    v.linkChoice = 3;
    v.lanText = QStringLiteral(" host-1 ");
    EXPECT_TRUE(v.check(P::Ok, found).isEmpty());
    // The LAN text is trimmed into findLan.
    EXPECT_EQ(v.findLan, QStringLiteral("host-1"));
}

struct Console : ::testing::Test {
    // Each test gets its own profile file in a new temporary directory, so it starts from an empty
    // history.
    void SetUp() override { profile = std::make_unique<Profile>(dir.filePath(QStringLiteral("p.ini"))); }
    // Sends each command; "ERR" commands are instrument errors, "LINK" link failures.
    QStringList sendAll(CommandConsole& c, const QStringList& commands)
    {
        QStringList shown;
        for (const QString& command : commands) {
            shown << c.send(command, [](const QString& cmd, QString& reply) {
                          if (cmd.startsWith(QLatin1String("ERR"))) {
                              reply = str(245) + QStringLiteral("-100,\"Command error\"");
                              return -1;
                          }
                          if (cmd.startsWith(QLatin1String("LINK"))) {
                              return 0;
                          }
                          reply = cmd.contains(QLatin1Char('?')) ? QStringLiteral("answer") : QStringLiteral("OK");
                          return 1;
                      }).shown;
        }
        return shown;
    }
    QTemporaryDir dir;
    std::unique_ptr<Profile> profile;
};

TEST_F(Console, HistoryRules)
{
    CommandConsole c(8);
    c.load(*profile);
    // With an empty profile, kind 8 starts from "*IDN?".
    EXPECT_EQ(c.lastCommand(), QStringLiteral("*IDN?"));
    EXPECT_FALSE(c.showsNodeNote());

    const QStringList shown = sendAll(c, {QStringLiteral("A?"), QStringLiteral("B"), QStringLiteral("C"),
                                          QStringLiteral("C"), QStringLiteral("ERR1"), QStringLiteral("LINK?")});
    EXPECT_EQ(shown.mid(0, 4), (QStringList{QStringLiteral("answer"), QStringLiteral("OK"), QStringLiteral("OK"),
                                            QStringLiteral("OK")}));
    EXPECT_TRUE(shown.at(4).startsWith(str(245)));
    // A link failure, a return of 0, is shown as "NG".
    EXPECT_EQ(shown.at(5), QStringLiteral("NG"));
    // Newest first; the repeated newest stays once; errors and failures stay out.
    EXPECT_EQ(c.entries(), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A?")}));

    sendAll(c, {QStringLiteral("A?")}); // an older entry moves to the newest place
    EXPECT_EQ(c.entries(), (QStringList{QStringLiteral("A?"), QStringLiteral("C"), QStringLiteral("B")}));
    sendAll(c, {QStringLiteral("a?")}); // case matters
    EXPECT_EQ(c.entries().size(), 4);

    for (int i = 0; i < 8; ++i) {
        sendAll(c, {num::sprintf("CMD%d", i)});
    }
    // 4 entries plus 8 new ones make 12, and the history keeps 10 of them.
    EXPECT_EQ(c.entries().size(), 10);
    EXPECT_EQ(c.entries().first(), QStringLiteral("CMD7"));
    EXPECT_EQ(c.entries().last(), QStringLiteral("A?")); // the two oldest, B and C, were dropped

    c.saveHistory(*profile);
    // Cmd0 holds the oldest entry and Cmd9 the newest.
    EXPECT_EQ(profile->getString(QStringLiteral("Config"), QStringLiteral("Cmd0"), QString()), QStringLiteral("A?"));
    EXPECT_EQ(profile->getString(QStringLiteral("Config"), QStringLiteral("Cmd9"), QString()), QStringLiteral("CMD7"));
    CommandConsole again(8);
    again.load(*profile);
    EXPECT_EQ(again.entries(), c.entries());

    c.clear();
    // Saving an empty history still writes all ten keys, each with an empty value.
    c.saveHistory(*profile);
    for (int i = 0; i < 10; ++i) {
        const QString key = num::sprintf("Cmd%d", i);
        EXPECT_TRUE(profile->contains(QStringLiteral("Config"), key));
        EXPECT_EQ(profile->getString(QStringLiteral("Config"), key, QStringLiteral("x")), QString());
    }
}

TEST_F(Console, DefaultCommandAndNoteByMachineKind)
{
    for (int kind = 0; kind <= 8; ++kind) {
        CommandConsole c(kind);
        c.load(*profile);
        // Kinds 3, 5 and 8 start from "*IDN?" and the rest from "IDN?"; the node note is shown for
        // kinds 2, 4, 6 and 7 only.
        const bool star = kind == 3 || kind == 5 || kind == 8;
        EXPECT_EQ(c.lastCommand(), star ? QStringLiteral("*IDN?") : QStringLiteral("IDN?")) << kind;
        EXPECT_EQ(c.showsNodeNote(), kind == 2 || kind == 4 || kind == 6 || kind == 7) << kind;
    }
    // A saved last command takes the place of the kind's default at the next load.
    CommandConsole::saveLastCommand(*profile, QStringLiteral("OUTP?"));
    CommandConsole c(8);
    c.load(*profile);
    EXPECT_EQ(c.lastCommand(), QStringLiteral("OUTP?"));
}

} // namespace
