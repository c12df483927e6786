/*
 * Tests the shell's core pieces directly, with no frame: command-line parsing, the string table
 * and its English library, the status pane texts, how interface settings fill a link record, and
 * reading the product list from an ini file. StringTable keeps one language choice for the whole
 * process, so tests that switch to English switch back with useJapanese before later tests run.
 */
#include "config/CommandIds.h"
#include "config/MachineKind.h"
#include "config/ProductList.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/core/InterfaceApply.h"
#include "shell/core/StartupOptions.h"
#include "shell/core/StatusPanes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// The last of /1 or /2 sets the mode. Mode 1 picks the Mox1 profile root; modes 0 and 2 pick Mox2.
// The first plain argument is the file, and later ones are dropped. An unknown switch such as /3
// is taken as the file name.
TEST(StartupOptions, SwitchesAndFile)
{
    const struct {
        QStringList args;
        int mode;
        const char* file;
        const char* root;
    } cases[] = {
        {{"ivra"}, 0, "", "Mox2"},
        {{"ivra", "/1"}, 1, "", "Mox1"},
        {{"ivra", "/2"}, 2, "", "Mox2"},
        {{"ivra", "/1", "/2"}, 2, "", "Mox2"},
        {{"ivra", "/2", "/1"}, 1, "", "Mox1"},
        {{"ivra", "a.ivx", "/1", "b.ivx"}, 1, "a.ivx", "Mox1"},
        {{"ivra", "/3"}, 0, "/3", "Mox2"},
    };
    for (const auto& c : cases) {
        const StartupOptions o = StartupOptions::parse(c.args);
        EXPECT_EQ(o.SwitchMode, c.mode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(o.file, QString::fromUtf8(c.file));
        EXPECT_EQ(o.profileRoot(), QString::fromUtf8(c.root));
        // Only mode 0, with no switch given, asks for a single instance, so starting with /1 or /2
        // can run beside a running copy.
        EXPECT_EQ(o.singleInstance(), c.mode == 0);
    }
}

// The Japanese texts are built in, and English comes from a library loaded at run time. A failed
// load keeps Japanese, a good load switches to English, and useJapanese switches back.
TEST(StringTable, JapaneseBuiltInEnglishFromTheLibrary)
{
    StringTable::useJapanese();
    EXPECT_EQ(str(147), QStringLiteral("トルベーン電子工業MOXシリーズ"));
    EXPECT_EQ(str(StringTable::commandKey(cmd::AppExit)), QStringLiteral("終了(&X)"));
    // An id with no text gives an empty string rather than an error.
    EXPECT_TRUE(str(99999).isEmpty());

    // A path that does not exist makes loadEnglish return false and leaves isEnglish false, so str
    // keeps returning the built-in Japanese.
    EXPECT_FALSE(StringTable::loadEnglish(QStringLiteral("/nonexistent/IvraOpt")));
    EXPECT_FALSE(StringTable::isEnglish());
    EXPECT_EQ(str(245), QStringLiteral("エラーが発生しました。"));

    // IVRA_BIN_DIR is a string macro joined to the name at compile time. It is the same folder the
    // shell fixture passes as the program folder.
    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    EXPECT_TRUE(StringTable::isEnglish());
    EXPECT_EQ(str(147), QStringLiteral("Torvane MOX Series"));
    EXPECT_EQ(str(StringTable::commandKey(cmd::AppExit)), QStringLiteral("E&xit"));
    // menuItemKey builds a key from 128 and the command that differs from commandKey's, so a menu
    // item's text is looked up apart from the command's own text.
    EXPECT_EQ(str(StringTable::menuItemKey(128, cmd::AppAbout)), QStringLiteral("&About Ivra..."));

    // The switch back matters beyond this test: the string table is shared, and later tests expect
    // Japanese.
    StringTable::useJapanese();
    EXPECT_EQ(str(147), QStringLiteral("トルベーン電子工業MOXシリーズ"));
}

// statusPaneText takes the pane, the settings, the machine kind and whether a document is open.
// The test starts from the Mox defaults and changes one field at a time.
TEST(StatusPanes, TextsByKindAndSettings)
{
    StringTable::useJapanese();
    ConfigSettings s = ConfigSettings::defaults(MachineKind::Mox, QString());
    // doc defaults to true, so calls that leave it out see the texts shown with a document open.
    const auto text = [&](StatusPane p, int kind, bool doc = true) { return statusPaneText(p, s, kind, doc); };

    EXPECT_EQ(text(StatusPane::Series, MachineKind::Mox), QStringLiteral("トルベーン電子工業MOXシリーズ"));
    EXPECT_EQ(text(StatusPane::Speed, MachineKind::Mox), QStringLiteral("バイポーラ"));
    EXPECT_EQ(text(StatusPane::Unit, MachineKind::Mox), QStringLiteral("秒"));
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Mox), QStringLiteral("定電圧"));
    EXPECT_EQ(text(StatusPane::Link, MachineKind::Mox), QStringLiteral("USB"));

    // Without a document only the series and the link are shown.
    EXPECT_TRUE(text(StatusPane::Speed, MachineKind::Mox, false).isEmpty());
    EXPECT_TRUE(text(StatusPane::Unit, MachineKind::Mox, false).isEmpty());
    EXPECT_TRUE(text(StatusPane::Mode, MachineKind::Mox, false).isEmpty());
    EXPECT_EQ(text(StatusPane::Link, MachineKind::Mox, false), QStringLiteral("USB"));

    // For Mox each field drives one pane: SeqMode2 the speed, Unit the unit (3 gives 時), Mode the
    // mode and iface.Interface the link. Interface 0 shows RS232C and 7 shows LAN, while the
    // defaults show USB.
    s.mode.SeqMode2 = 1;
    s.mode.Unit = 3;
    s.mode.Mode = 1;
    s.iface.Interface = 0;
    EXPECT_EQ(text(StatusPane::Speed, MachineKind::Mox), QStringLiteral("ユニポーラ"));
    EXPECT_EQ(text(StatusPane::Unit, MachineKind::Mox), QStringLiteral("時"));
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Mox), QStringLiteral("定電流"));
    EXPECT_EQ(text(StatusPane::Link, MachineKind::Mox), QStringLiteral("RS232C"));
    s.iface.Interface = 7;
    EXPECT_EQ(text(StatusPane::Link, MachineKind::Mox), QStringLiteral("LAN"));

    // The other series: speed, the fast speed's unit, their mode names.
    s.series.SeqMode = 1;
    EXPECT_EQ(text(StatusPane::Speed, MachineKind::Sov), QStringLiteral("ファースト"));
    EXPECT_EQ(text(StatusPane::Unit, MachineKind::Sov), QStringLiteral("ミリ秒"));
    s.series.SeqMode = 0;
    s.mode.Mode = 0;
    // With bCv set, Kev shows the combined voltage+current name while Tiv, on the same settings,
    // still shows plain voltage. So bCv counts for some kinds and not others.
    s.series.bCv = 1;
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Kev), QStringLiteral("定電圧+定電流"));
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Tiv), QStringLiteral("定電圧"));
    s.mode.Mode = 2;
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Lom), QStringLiteral("AC+DC"));
    EXPECT_EQ(text(StatusPane::Mode, MachineKind::Narla), QStringLiteral("AC+DC電圧"));
    // For Lom the speed pane shows the node number from iface.Node in place of a speed.
    s.iface.Node = 12;
    EXPECT_EQ(text(StatusPane::Speed, MachineKind::Lom), QStringLiteral("ノード:12"));
    // A kind outside the known ones gives an empty series text.
    EXPECT_TRUE(text(StatusPane::Series, 42).isEmpty());
}

// Every series and every mode the panes can name has its text, in both
// languages (the Lom series and the Narla's AC-S voltage had none).
TEST(StatusPanes, EveryNamedTextExistsInBothLanguages)
{
    // English is loaded once at the start of the second pass and stays loaded for every kind in
    // that pass.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        // Each kind starts from its own defaults, and only Mode, Acs and SeqMode are then varied.
        for (int kind = 0; kind <= 8; ++kind) {
            ConfigSettings s = ConfigSettings::defaults(kind, QString());
            EXPECT_FALSE(statusPaneText(StatusPane::Series, s, kind, false).isEmpty()) << kind;
            for (int mode = 0; mode <= 3; ++mode) {
                s.mode.Mode = mode;
                for (int acs : {0, 1}) {
                    s.series.Acs = acs;
                    EXPECT_FALSE(statusPaneText(StatusPane::Mode, s, kind, true).isEmpty()) << kind << " " << mode;
                }
            }
            // The speed loop runs after the mode loop, so it sees Mode 3 and Acs 1 left over from
            // it.
            for (int speed = 0; speed <= 2; ++speed) {
                s.series.SeqMode = speed;
                EXPECT_FALSE(statusPaneText(StatusPane::Speed, s, kind, true).isEmpty()) << kind << " " << speed;
            }
        }
    }
    // The exact texts below are compared in Japanese. Switching back here also leaves Japanese in
    // place for the tests that follow.
    StringTable::useJapanese();
    ConfigSettings s = ConfigSettings::defaults(MachineKind::Narla, QString());
    // Acs 1 switches Narla's mode name to the AC-S text. The loop above could only check that this
    // text was not empty.
    s.series.Acs = 1;
    EXPECT_EQ(statusPaneText(StatusPane::Mode, s, MachineKind::Narla, true), QStringLiteral("AC-S電圧"));
    // NAR-M and NAR-W name themselves and show the rest as the NAR-L kind.
    EXPECT_EQ(statusPaneText(StatusPane::Series, s, Series::Narm, true),
              QStringLiteral("トルベーン電子工業NAR-Mシリーズ"));
    EXPECT_EQ(statusPaneText(StatusPane::Series, s, Series::Narw, true),
              QStringLiteral("トルベーン電子工業NAR-Wシリーズ"));
    EXPECT_EQ(statusPaneText(StatusPane::Mode, s, Series::Narw, true), QStringLiteral("AC-S電圧"));
    EXPECT_EQ(statusPaneText(StatusPane::Series, s, Series::Kev, true),
              QStringLiteral("トルベーン電子工業KEV-LETシリーズ"));
    EXPECT_EQ(statusPaneText(StatusPane::Series, s, MachineKind::Lom, true),
              QStringLiteral("トルベーン電子工業LOMシリーズ"));
}

// The link's settings record as the link keeps it.
struct LinkRecord {
    // Every field starts at -1 or a marker text, so a test can tell which fields
    // applyInterfaceSettings wrote and which it left alone.
    int linkKind = -1;
    int address = -1;
    int machineKind = -1;
    // gpibId starts as "kept", so a call that does not write it can be told apart from one that
    // writes an empty id.
    QString spareSerial, sn1, findUsb, findLan, tcpip, gpibId = QStringLiteral("kept"), host;
    int baudFlag = -1;
};

// One product list and one settings object are reused while Interface changes. Each case checks
// which settings land in the link kind, address and text fields.
TEST(ApplyInterfaceSettings, ByLinkChoice)
{
    ProductList products;
    // Entry 0 has the name,id form; entry 1 has no comma, to show what happens when the id is
    // missing.
    products.setEntry(0, QStringLiteral("MOX40-10,4660"));
    products.setEntry(1, QStringLiteral("NOCOMMA"));
    InterfaceSettings s;
    s.Port = 3;
    s.Speed = 1;
    s.Address = 7;
    s.GpibId = QStringLiteral("GPIB1");
    s.SN1 = QStringLiteral("12345678");
    s.IpAddr = QStringLiteral("127.0.0.1");

    LinkRecord link;
    // Interface 0 takes link kind 0, uses Port as the address and Speed as the baud flag, and
    // records the machine kind passed in.
    s.Interface = 0;
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QString());
    EXPECT_EQ(link.linkKind, 0);
    EXPECT_EQ(link.address, 3);
    EXPECT_EQ(link.baudFlag, 1);
    EXPECT_EQ(link.machineKind, MachineKind::Mox);

    // Interface 1 uses Maker as the link kind and Address as the address. Maker 5 leaves gpibId
    // untouched, while Maker 1 writes GpibId.
    s.Interface = 1;
    s.Maker = 5;
    link = LinkRecord{};
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QString());
    EXPECT_EQ(link.linkKind, 5);
    EXPECT_EQ(link.address, 7);
    EXPECT_EQ(link.gpibId, QStringLiteral("kept"));
    s.Maker = 1;
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QString());
    EXPECT_EQ(link.linkKind, 1);
    EXPECT_EQ(link.gpibId, QStringLiteral("GPIB1"));

    // Interface 2 gives link kind 6. Duv1 0 picks product entry 0, whose text after the comma,
    // 4660, becomes both the numeric address and the host text. SN1 and the spare serial argument
    // are copied too.
    s.Interface = 2;
    s.Duv1 = 0;
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QStringLiteral("spare"));
    EXPECT_EQ(link.linkKind, 6);
    EXPECT_EQ(link.address, 4660);
    EXPECT_EQ(link.host, QStringLiteral("4660"));
    EXPECT_EQ(link.sn1, QStringLiteral("12345678"));
    EXPECT_EQ(link.spareSerial, QStringLiteral("spare"));
    s.Duv1 = 1; // an entry without a comma
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QString());
    // With no comma the address falls to 0 and the host text is empty, rather than the call
    // failing.
    EXPECT_EQ(link.address, 0);
    EXPECT_TRUE(link.host.isEmpty());

    // Interface 3 keeps link kind 6 but uses the fixed kLanAddress and takes IpAddr as the host.
    // It shares the kind with the USB case and differs only by address.
    s.Interface = 3;
    applyInterfaceSettings(link, s, products, MachineKind::Mox, QString());
    EXPECT_EQ(link.linkKind, 6);
    EXPECT_EQ(link.address, kLanAddress);
    EXPECT_EQ(link.host, QStringLiteral("127.0.0.1"));
}

TEST(ProductList, ReadsEntriesOfAnyLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mox2-Product.ini"));
    // The name is 300 M characters followed by ",4660". This shows an entry of any length is read
    // whole and its id is parsed after the comma.
    const QString longName = QString(300, u'M') + QStringLiteral(",4660");
    {
        Profile p(path);
        p.writeString(QString(), QStringLiteral("PN1"), longName);
        p.writeString(QString(), QStringLiteral("PN2"), QStringLiteral("ignored for Mox,1"));
        ASSERT_TRUE(p.sync());
    }
    ProductList list;
    ASSERT_TRUE(list.load(MachineKind::Mox, path));
    EXPECT_EQ(list.entry(0), longName);
    EXPECT_EQ(list.productId(0), 4660);
    // PN2 was written but entry 1 comes back empty for Mox, and an index far past the end (42)
    // also gives an empty string.
    EXPECT_TRUE(list.entry(1).isEmpty());
    EXPECT_TRUE(list.entry(42).isEmpty());

    // A missing file still loads without error and leaves no entries, so productId(0) falls to 0.
    ASSERT_TRUE(list.load(MachineKind::Mox, dir.filePath(QStringLiteral("missing.ini"))));
    EXPECT_EQ(list.productId(0), 0); // no "PN1": the USB product id becomes 0

    // For Lom, the same file gives a model and id that were never written to it, so the Lom list
    // does not read PN1.
    ASSERT_TRUE(list.load(MachineKind::Lom, path));
    EXPECT_EQ(list.model(0), QStringLiteral("FEJ6350"));
    EXPECT_EQ(list.productId(0), 1014);
}

} // namespace
