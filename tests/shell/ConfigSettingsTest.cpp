/*
 * Checks how ConfigSettings reads section "Config" of an INI profile, holds each value to its
 * range and its kind, and writes it back in each key's own text format, and how the series choice
 * is read and written. Every test works on one file, Mox2.ini, in a temporary folder the fixture
 * owns. put stores raw texts through QSettings; a fresh Profile and ConfigSettings then load them
 * for one machine kind and the members are compared. Alternatively, save and sync write the values
 * and a new QSettings reads the raw texts back. The whole-table checks walk configKeys, so a key
 * added there is tested for its range without further cases.
 */
#include "config/ConfigSettings.h"

#include "config/MachineKind.h"
#include "config/SeriesChoice.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ivra;

namespace {

// The data folder given to every load; the first test expects Folder to default to this text and
// WaveFolder to this text plus "data/".
const QString kData = QStringLiteral("/home/u/Documents/IvraMox/");

class ConfigSettingsTest : public ::testing::Test {
protected:
    // The single profile of each test; m_dir goes with the fixture, so every test starts with no
    // file.
    QString path() const { return m_dir.filePath(QStringLiteral("Mox2.ini")); }

    // Saves settings loaded from the profile as it stands and returns the raw
    // texts of section "Config" as the INI file holds them.
    QSettings savedFromEmpty(int kind)
    {
        {
            // Profile lives in an inner scope and is synced, so its writes are on disk before
            // QSettings opens the file below; with no file yet, load yields the kind's defaults.
            Profile p(path());
            ConfigSettings s;
            s.load(p, kind, kData);
            s.save(p, kind);
            EXPECT_TRUE(p.sync());
        }
        return QSettings(path(), QSettings::IniFormat);
    }

    // Writes a raw text under Config/key without going through ConfigSettings, so a test can store
    // texts that load must reject; the local QSettings writes it out when it is destroyed at the
    // end of the call.
    void put(const char* key, const QString& text)
    {
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Config/") + QLatin1String(key), text);
    }

    QTemporaryDir m_dir;
};

TEST_F(ConfigSettingsTest, FirstStartWritesEveryKeyWithItsDefaultInItsFormat)
{
    QSettings ini = savedFromEmpty(MachineKind::Mox);
    ini.beginGroup(QStringLiteral("Config"));

    // Every key of the table is there, and nothing else.
    QSet<QString> expected;
    for (const ConfigKey& k : configKeys()) {
        expected.insert(k.name);
    }
    const QStringList written = ini.childKeys();
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()), expected);
    // The count is fixed by hand: adding or removing a key in configKeys changes it as well as the
    // set compared above.
    EXPECT_EQ(written.size(), 205); // the keys of the nine groups and of the other series

    // Each default text also shows its key's format, e.g. Slew with seven decimals, Freq with two
    // and SeqTime with one for the Mox, against three for the Duv4w in the next test.
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"Interface", "2"},
        {"Port", "1"},
        {"Node", "5"},
        {"Mode", "0"},
        {"Unit", "1"},
        {"Repeat", "1"},
        {"AllDel", "1"},
        {"nRunTab", "2"},
        {"MonitorTime", "1000"},
        {"Power", "0"},
        {"Ext", "txt"},
        {"bSound", "1"},
        {"SeqTime", "1.0"},
        {"Freq", "50.00"},
        {"OffCurr", "0.0000"},
        {"Slew", "0.0000000"},
        {"dMeasTime", "0.1000"},
        {"OvpSoft", "10.00"},
        {"Ovp", "20.00"},
        {"Ocp", "5.00"},
        {"UvpTiv", "-20.00"},
        {"UcpTiv", "-5.00"},
        {"LimitPower", "6180.0"},
        {"ConstOvp", "0.000"},
        {"DelayTime", "0.5"},
        {"m_dOcpHard", "0.00000"},
        {"InitPower", "150.00"},
        {"InitRes", "1.0000"},
        {"InitCurr", "0.000"},
        {"m_dVoltProtUnd", "-20.0000"},
        {"m_dCurrLimUpp", "5.0000"},
        {"m_nCutoffMin", "1"},
        {"Wait0", "30"},
        {"Wait3", "1000"},
        {"WaveType4", "1"},
        {"NarlaSpecCode1", "52170"},
        {"NarlaSpecCode2", "52171"},
        {"nGrpRepeat15", "1"},
        {"m_nCol4", "3"},
        {"CurrRange", "3"},
        {"nVoltRange", "2"},
        {"LimitNo", "1"},
        {"ToolBar", "1"},
        {"GpibId", ""},
        {"Folder", "/home/u/Documents/IvraMox/"},
        {"WaveFolder", "/home/u/Documents/IvraMox/data/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.value(QLatin1String(c.key)).toString(), QString::fromUtf8(c.text)) << c.key;
    }
}

TEST_F(ConfigSettingsTest, KindDependentDefaultsAndKeys)
{
    // The Sov has its own Ovp and Ocp defaults and gets no UvpTiv key at all.
    QSettings sov = savedFromEmpty(MachineKind::Sov);
    EXPECT_EQ(sov.value(QStringLiteral("Config/Ovp")).toString(), QStringLiteral("35.00"));
    EXPECT_EQ(sov.value(QStringLiteral("Config/Ocp")).toString(), QStringLiteral("10.00"));
    EXPECT_FALSE(sov.contains(QStringLiteral("Config/UvpTiv")));

    // Removing the file makes the Duv4w save start from nothing rather than from the Sov's texts.
    QFile::remove(path());
    QSettings duv = savedFromEmpty(MachineKind::Duv4w);
    EXPECT_EQ(duv.value(QStringLiteral("Config/SeqTime")).toString(), QStringLiteral("1.000"));
    EXPECT_EQ(duv.value(QStringLiteral("Config/Mode")).toString(), QStringLiteral("1"));
    EXPECT_EQ(duv.value(QStringLiteral("Config/Ovp")).toString(), QStringLiteral("10.00"));
}

TEST_F(ConfigSettingsTest, ReadsStoredValuesAndRoundTripsFormats)
{
    // All these texts are within range, so they read unchanged; the 5000-character text shows that
    // no length cut applies.
    put("Slew", QStringLiteral("0.0012345"));
    put("LimitPower", QStringLiteral("1234.5"));
    put("IpAddr", QStringLiteral("192.168.0.10"));
    put("Repeat", QStringLiteral("250"));
    put("nGrpRun7", QStringLiteral("3"));
    put("Repeat5", QStringLiteral("9"));
    const QString longText(5000, u'x'); // registry texts have no length limit here
    put("FindLan", longText);

    Profile p(path());
    ConfigSettings s;
    s.load(p, MachineKind::Mox, kData);
    EXPECT_DOUBLE_EQ(s.series.Slew, 0.0012345);
    EXPECT_DOUBLE_EQ(s.protection.LimitPower, 1234.5);
    EXPECT_EQ(s.iface.IpAddr, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(s.mode.Repeat, 250);
    EXPECT_EQ(s.mode.nGrpRun[7], 3);
    EXPECT_EQ(s.series.Repeat[5], 9);
    EXPECT_EQ(s.iface.FindLan, longText);

    // Saving keeps the digits each value was stored with, e.g. 0.0012345 stays at seven decimals
    // and 1234.5 at one.
    s.save(p, MachineKind::Mox);
    ASSERT_TRUE(p.sync());
    QSettings raw(path(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Config/Slew")).toString(), QStringLiteral("0.0012345"));
    EXPECT_EQ(raw.value(QStringLiteral("Config/LimitPower")).toString(), QStringLiteral("1234.5"));
}

TEST_F(ConfigSettingsTest, TextThatIsNoNumberReadsAsZeroAndValuesAreClamped)
{
    // Texts that are no number or lie out of range: "12.5V" reads its leading 12.5, "abc" reads 0,
    // Interface 7 is held at 3, Port 0 is raised to 1, MonitorTime 10 to 500, and Repeat
    // 99999999999, beyond an int, is held at 10000.
    const struct {
        const char* key;
        const char* stored;
    } stored[] = {
        {"OvpSoft", "abc"},    {"Freq", "12.5V"}, {"InitRes", "nan"},  {"Interface", "7"},
        {"Port", "0"},         {"Duv1", "42"},    {"nGrpCount", "99"}, {"MonitorTime", "10"},
        {"WriteProgNo", "-3"}, {"bAc", "5"},      {"Node", "abc"},     {"Repeat", "99999999999"},
    };
    for (const auto& c : stored) {
        put(c.key, QString::fromUtf8(c.stored));
    }
    Profile p(path());
    ConfigSettings s;
    s.load(p, MachineKind::Mox, kData);
    EXPECT_EQ(s.protection.OvpSoft, 0.0);
    EXPECT_EQ(s.series.Freq, 12.5);
    EXPECT_EQ(s.initial.InitRes, 1.0); // "nan" is no finite number: the default
    EXPECT_EQ(s.iface.Interface, 3);
    EXPECT_EQ(s.iface.Port, 1);
    EXPECT_EQ(s.iface.Duv1, 8);
    EXPECT_EQ(s.mode.nGrpCount, 16);
    EXPECT_EQ(s.monitor.MonitorTime, 500);
    EXPECT_EQ(s.transfer.WriteProgNo, 1);
    EXPECT_EQ(s.mode.bAc, 1);
    EXPECT_EQ(s.iface.Node, 5); // "abc" reads as 0, the control's lowest value is 5
    EXPECT_EQ(s.mode.Repeat, 10000);
}

TEST_F(ConfigSettingsTest, ModeIsHeldToTheModesOfTheKind)
{
    // The Mox has CV and CC only; a stored CR (3) or CP (2) becomes CC. The
    // loads keep all four.
    const struct {
        const char* stored;
        int kind;
        int mode;
    } cases[] = {
        {"3", MachineKind::Mox, 1},   {"2", MachineKind::Mox, 1},   {"1", MachineKind::Mox, 1},
        {"0", MachineKind::Mox, 0},   {"-4", MachineKind::Mox, 0},  {"3", MachineKind::Duv4w, 3},
        {"9", MachineKind::Duv4w, 3}, {"2", MachineKind::Narla, 2},
    };
    // Each case rewrites Mode and loads through a fresh Profile, so nothing carries over from the
    // previous case; e.g. -4 becomes 0 on the Mox and 9 is held at 3 on the Duv4w.
    for (const auto& c : cases) {
        put("Mode", QString::fromUtf8(c.stored));
        Profile p(path());
        ConfigSettings s;
        s.load(p, c.kind, kData);
        EXPECT_EQ(s.mode.Mode, c.mode) << c.stored << " kind " << c.kind;
    }
}

TEST_F(ConfigSettingsTest, AnAccessCodeIsTakenOnlyAsFiveDigits)
{
    // An access code goes into a command line: a stored text that is not
    // five decimal digits keeps the default.
    for (const char* bad : {"5217", "521700", "5217a", "52170\nOUT 1", " 52170", "５２１７０", ""}) {
        put("NarlaSpecCode1", QString::fromUtf8(bad));
        put("NarlaSpecCode2", QStringLiteral("01234"));
        Profile p(path());
        ConfigSettings s;
        s.load(p, MachineKind::Mox, kData);
        EXPECT_EQ(s.series.NarlaSpecCode1, QStringLiteral("52170")) << bad;
        EXPECT_EQ(s.series.NarlaSpecCode2, QStringLiteral("01234"));
    }
}

TEST_F(ConfigSettingsTest, LimitNoIsNeverReadAndTivKeysOnlyForTivAndMox)
{
    // LimitNo 7 is stored, yet load keeps 1; UvpTiv -1.5 is read for the Mox but the Zok keeps the
    // default -20.
    put("LimitNo", QStringLiteral("7"));
    put("UvpTiv", QStringLiteral("-1.5"));
    Profile p(path());
    ConfigSettings mox;
    mox.load(p, MachineKind::Mox, kData);
    EXPECT_EQ(mox.display.LimitNo, 1);
    EXPECT_EQ(mox.protection.UvpTiv, -1.5);
    ConfigSettings zok;
    zok.load(p, MachineKind::Zok, kData);
    EXPECT_EQ(zok.protection.UvpTiv, -20.0);
}

// The series choice as the profile keeps it: a kind outside 0 to 8 is the
// Mox, the NAR variant counts only with the NAR-L kind.
TEST_F(ConfigSettingsTest, SeriesChoiceIsReadWithinItsRange)
{
    // An absent kind gives the Mox; kind 3 with variant 1 or 2 gives Narm or Narw and with 7 gives
    // Narla; 9, -1 and "x" all give the Mox.
    const struct {
        const char* kind;
        const char* variant;
        Series expected;
    } cases[] = {
        {nullptr, nullptr, Series::Mox}, {"0", nullptr, Series::Sov},  {"5", "2", Series::Duv4w},
        {"3", "1", Series::Narm},        {"3", "2", Series::Narw},     {"3", "7", Series::Narla},
        {"9", nullptr, Series::Mox},     {"-1", nullptr, Series::Mox}, {"x", nullptr, Series::Mox},
    };
    for (const auto& c : cases) {
        // Removing the file keeps an earlier case's MachineKind or NarSeries from leaking into
        // this one.
        QFile::remove(path());
        if (c.kind) {
            put("MachineKind", QLatin1String(c.kind));
        }
        if (c.variant) {
            put("NarSeries", QLatin1String(c.variant));
        }
        EXPECT_EQ(series::read(Profile(path())), c.expected) << (c.kind ? c.kind : "-");
    }
    // Round trip: every series in kSeriesOrder is written, synced and read back as itself.
    for (Series s : kSeriesOrder) {
        {
            Profile p(path());
            series::write(p, s);
            ASSERT_TRUE(p.sync());
        }
        EXPECT_EQ(series::read(Profile(path())), s);
    }
}

// A change of kind: what still holds the old kind's default takes the new
// kind's, what the user set stays.
TEST_F(ConfigSettingsTest, KindDependentDefaultsFollowTheKind)
{
    // Each call names the old and the new kind; Ovp, still at the old default, goes 20 to 35
    // (Sov), to 10 (Duv4w), back to 20 (Mox), and Mode follows 0, 1, 0.
    ConfigSettings s = ConfigSettings::defaults(MachineKind::Mox, kData);
    s.followKindDefaults(MachineKind::Mox, MachineKind::Sov);
    EXPECT_EQ(s.protection.Ovp, 35.0);
    EXPECT_EQ(s.protection.Ocp, 10.0);
    EXPECT_EQ(s.mode.Mode, 0);
    s.followKindDefaults(MachineKind::Sov, MachineKind::Duv4w);
    EXPECT_EQ(s.protection.Ovp, 10.0);
    EXPECT_EQ(s.mode.Mode, 1);
    s.followKindDefaults(MachineKind::Duv4w, MachineKind::Mox);
    EXPECT_EQ(s.protection.Ovp, 20.0);
    EXPECT_EQ(s.protection.Ocp, 5.0);
    EXPECT_EQ(s.mode.Mode, 0);

    // Ovp 12.5 and Mode 1 differ from the Mox defaults, so they are taken as the user's and stay,
    // while Ocp, still at 5, moves to the Sov's 10.
    s.protection.Ovp = 12.5;
    s.mode.Mode = 1;
    s.followKindDefaults(MachineKind::Mox, MachineKind::Sov);
    EXPECT_EQ(s.protection.Ovp, 12.5);
    EXPECT_EQ(s.protection.Ocp, 10.0);
    EXPECT_EQ(s.mode.Mode, 1);

    // A fast CC sequence of the Duv4w (its default mode) stays CC on the
    // Duv3w, whose fast speed takes no CV; at normal speed it follows.
    s = ConfigSettings::defaults(MachineKind::Duv4w, kData);
    s.series.SeqMode = 1;
    s.followKindDefaults(MachineKind::Duv4w, MachineKind::Duv3w);
    EXPECT_EQ(s.mode.Mode, 1);
    s.series.SeqMode = 0;
    s.followKindDefaults(MachineKind::Duv4w, MachineKind::Duv3w);
    EXPECT_EQ(s.mode.Mode, 0);
}

// Every real is held to the range its dialog accepts, whatever the profile
// holds: a value far beyond it reads as the nearest end and is written back
// as a short number; the Duv4w's interval and end value have their own.
TEST_F(ConfigSettingsTest, EveryRealIsReadWithinItsDialogsRange)
{
    // Every Real key is stored as 1e299 or -1e299 for three kinds; each must read as the high or
    // the low end of that kind's range.
    for (const int kind : {MachineKind::Mox, MachineKind::Duv4w, MachineKind::Sov}) {
        for (const double stored : {1e299, -1e299}) {
            SCOPED_TRACE(testing::Message() << kind << " " << stored);
            QFile::remove(path());
            for (const ConfigKey& k : configKeys()) {
                if (k.type == ConfigType::Real) {
                    put(k.name.toLatin1().constData(), num::sprintf("%g", stored));
                }
            }
            Profile p(path());
            ConfigSettings s;
            s.load(p, kind, kData);
            for (const ConfigKey& k : configKeys()) {
                // Keys that do not apply to the kind are skipped, since load does not read them
                // for it.
                if (k.type != ConfigType::Real || !k.appliesTo(kind)) {
                    continue;
                }
                const limitrange::Range range = k.realRangeFor(kind);
                EXPECT_EQ(k.realIn(s), stored > 0 ? range.high : range.low) << k.name.toStdString();
            }
            s.save(p, kind);
            ASSERT_TRUE(p.sync());
            QSettings raw(path(), QSettings::IniFormat);
            raw.beginGroup(QStringLiteral("Config"));
            for (const ConfigKey& k : configKeys()) {
                if (k.type == ConfigType::Real && k.appliesTo(kind)) {
                    // The value written back is the range end, so it stays at most 20 characters
                    // rather than the hundreds a 1e299 would need.
                    EXPECT_LE(raw.value(k.name).toString().size(), 20) << k.name.toStdString();
                }
            }
        }
    }

    // Single keys whose range depends on the kind: SeqTime 0.05 is raised to 0.1 on the Sov but
    // kept on the Duv4w, OffCurr -5 is kept on the Narla but raised to 0 on the Duv4w, and
    // DelayTime 61 is held at 60 on the Zok.
    const struct {
        const char* key;
        const char* stored;
        int kind;
        double read;
    } cases[] = {
        {"SeqTime", "0.05", MachineKind::Sov, 0.1},
        {"SeqTime", "0.05", MachineKind::Duv4w, 0.05},
        {"OffCurr", "-5", MachineKind::Narla, -5.0},
        {"OffCurr", "-5", MachineKind::Duv4w, 0.0},
        {"dMeasTime", "-1", MachineKind::Mox, 0.0001},
        {"dMeasTime", "7200", MachineKind::Mox, 3600.0},
        {"Freq", "0", MachineKind::Narla, 1.0},
        {"InitVolt", "-3", MachineKind::Sov, 0.0},
        {"m_dVoltProtUnd", "-25.5", MachineKind::Mox, -25.5},
        {"DelayTime", "61", MachineKind::Zok, 60.0},
    };
    for (const auto& c : cases) {
        QFile::remove(path());
        put(c.key, QString::fromLatin1(c.stored));
        Profile p(path());
        ConfigSettings s;
        s.load(p, c.kind, kData);
        // The key is looked up by name so that realIn can read its member; the ASSERT stops the
        // case before an unknown name would dereference end().
        const auto key = std::find_if(configKeys().begin(), configKeys().end(),
                                      [&c](const ConfigKey& k) { return k.name == QLatin1String(c.key); });
        ASSERT_NE(key, configKeys().end());
        EXPECT_EQ(key->realIn(s), c.read) << c.key << " " << c.stored << " kind " << c.kind;
    }
}

} // namespace
