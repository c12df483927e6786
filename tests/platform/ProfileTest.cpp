#include "platform/Profile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(Profile, KeepsTypesAndFormats)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mox2.ini"));
    {
        Profile p(path);
        p.writeInt(QStringLiteral("Config"), QStringLiteral("nMode"), 3);
        p.writeReal(QStringLiteral("Config"), QStringLiteral("dVolt"), 1.5, "%.3f");
        p.writeColorRef(QStringLiteral("Graph"), QStringLiteral("ColorLine"), rgbRef(0x40, 0x80, 0xFF));
        p.writeString(QString(), QStringLiteral("Style"), QStringLiteral("a,b"));
        ASSERT_TRUE(p.sync());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("dVolt=1.500")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("ColorLine=16744512")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("nMode=3"));

    Profile p(path);
    EXPECT_EQ(p.getInt(QStringLiteral("Config"), QStringLiteral("nMode"), 0), 3);
    EXPECT_DOUBLE_EQ(p.getReal(QStringLiteral("Config"), QStringLiteral("dVolt"), 0.0), 1.5);
    EXPECT_EQ(p.getColorRef(QStringLiteral("Graph"), QStringLiteral("ColorLine"), 0), rgbRef(0x40, 0x80, 0xFF));
    EXPECT_EQ(p.getString(QString(), QStringLiteral("Style"), QString()), QStringLiteral("a,b"));
    EXPECT_EQ(p.getInt(QStringLiteral("Config"), QStringLiteral("missing"), 7), 7);
}

TEST(Profile, TextThatIsNoNumberReadsAsZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Config]\ndVolt=abc\nnCount=12abc\ndComma=1,5\nnComma=3,4\n");
    }
    Profile p(path);
    EXPECT_EQ(p.getReal(QStringLiteral("Config"), QStringLiteral("dVolt"), 5.0), 0.0);
    EXPECT_EQ(p.getInt(QStringLiteral("Config"), QStringLiteral("nCount"), 5), 12);
    // An unquoted value with a comma is read as far as its number goes, as atoi and atof read it.
    EXPECT_EQ(p.getReal(QStringLiteral("Config"), QStringLiteral("dComma"), 5.0), 1.0);
    EXPECT_EQ(p.getInt(QStringLiteral("Config"), QStringLiteral("nComma"), 5), 3);
}

TEST(Profile, RealsThatAreNoFiniteNumberReadAsTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Config]\na=nan\nb=inf\nc=-INF\nd=1e999\ne=1e308\n");
    }
    Profile p(path);
    for (const char* key : {"a", "b", "c", "d"}) {
        EXPECT_EQ(p.getReal(QStringLiteral("Config"), QLatin1String(key), 2.5), 2.5) << key;
    }
    EXPECT_EQ(p.getReal(QStringLiteral("Config"), QStringLiteral("e"), 2.5), 1e308);
}

// The ranged read holds what it reads, and a missing key's default, to the
// range of the control that edits it.
TEST(Profile, RangedReadHoldsTheValueToItsRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Graph]\nhuge=10000000\nbeyond=99999999999\nlow=-7\nzero=0\ninside=42\ntext=abc\n");
    }
    const Profile p(path);
    const QString g = QStringLiteral("Graph");
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case c : {Case{"huge", 100}, Case{"beyond", 100}, Case{"low", 1}, Case{"zero", 1}, Case{"inside", 42},
                         Case{"text", 1}, Case{"missing", 5}}) {
        EXPECT_EQ(p.getInt(g, QLatin1String(c.key), 5, 1, 100), c.expected) << c.key;
    }
    EXPECT_EQ(p.getInt(g, QStringLiteral("missing"), 500, 1, 100), 100);
    EXPECT_EQ(p.getInt(g, QStringLiteral("huge"), 5), 10000000); // the plain read takes it as it stands
}

// The ranged read of a real: a number is held to the range; a text reads as
// the number it begins with (none: 0); one that is no finite number, and a
// missing key, give the default (held too).
TEST(Profile, RangedRealReadHoldsTheValueToItsRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Config]\nhuge=1e299\nbelow=-1e299\ninside= 3.5 \ntext=abc\nunit=7V\ninf=1e999\nnan=nan\n");
    }
    const Profile p(path);
    const QString g = QStringLiteral("Config");
    struct Case {
        const char* key;
        double expected;
    };
    for (const Case c : {Case{"huge", 10.0}, Case{"below", -10.0}, Case{"inside", 3.5}, Case{"text", 0.0},
                         Case{"unit", 7.0}, Case{"inf", 2.0}, Case{"nan", 2.0}, Case{"missing", 2.0}}) {
        EXPECT_EQ(p.getReal(g, QLatin1String(c.key), 2.0, -10.0, 10.0), c.expected) << c.key;
    }
    EXPECT_EQ(p.getReal(g, QStringLiteral("missing"), 50.0, -10.0, 10.0), 10.0);
}

} // namespace
