/*
 * Tests the text-file helpers. They write lines as CP932 with CRLF endings and read them back with
 * the encoding detected. They decode bytes that may be UTF-8 or Shift-JIS, split text on any mix
 * of CR, LF and CRLF, and append pieces to a CP932 byte buffer. The file tests each work in their
 * own temporary directory. The write tests also check that a refused or failed write reports
 * itself and leaves the target as it was: the old bytes, or no file at all.
 */
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// If the file does not open, a non-fatal failure is recorded and an empty array comes back, so the
// caller's byte comparison fails as well.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(TextFile, WritesCp932WithCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seq.ivx"));
    // The trailing empty QString shows that an empty last line is written as its own CRLF, which
    // is why the expected bytes end in "\r\n\r\n", and that it comes back on reading.
    const QStringList lines = {QStringLiteral("ステップ,1.000"), QStringLiteral("abc"), QString()};
    ASSERT_TRUE(text::writeLines(path, lines).ok);
    // "ステップ" in Shift-JIS: 83 58 83 65 83 62 83 76
    EXPECT_EQ(readAll(path), QByteArray("\x83\x58\x83\x65\x83\x62\x83\x76,1.000\r\nabc\r\n\r\n"));
    const text::ReadResult r = text::readLines(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.encoding, text::Encoding::Cp932);
    EXPECT_EQ(r.lines, lines);
}

TEST(TextFile, ReadsUtf8AndBareLineFeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // EF BB BF is the UTF-8 byte order mark. The lines end with a bare LF, then a CRLF, then
    // nothing at all, yet "y" still comes back as a line and the mark is not part of the first
    // line.
    f.write("\xEF\xBB\xBF"
            "正弦波\nx\r\ny");
    f.close();
    const text::ReadResult r = text::readLines(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.encoding, text::Encoding::Utf8);
    EXPECT_EQ(r.lines, QStringList({QStringLiteral("正弦波"), "x", "y"}));
}

TEST(TextFile, BrokenShiftJisIsReadWithReplacementInsteadOfFailing)
{
    // A lead byte at the end of the file has no trail byte.
    const QString s = text::decode(QByteArray("ab\x83"));
    // "ab" plus one character: the lone lead byte 0x83 becomes a single replacement character
    // instead of being dropped or making the decode fail.
    EXPECT_TRUE(s.startsWith(QStringLiteral("ab")));
    EXPECT_EQ(s.size(), 3);
}

TEST(TextFile, RefusesCharactersWithoutShiftJisFormAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(text::writeLines(path, {QStringLiteral("old")}).ok);
    // U+1F600 has no CP932 form, so the whole write is refused with a message and the earlier
    // "old\r\n" stays byte for byte.
    const text::WriteResult w = text::writeLines(path, {QStringLiteral("emoji \U0001F600")});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));
}

TEST(TextFile, FailedWriteReportsAndLeavesNoFile)
{
    QTemporaryDir dir;
    // The folders in the path do not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/folder/x.txt"));
    const text::WriteResult w = text::writeLines(path, {QStringLiteral("x")});
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextFile, SplitLines)
{
    // CR, LF and CRLF each end a line, and a final ending adds no empty line, so "a\r\nb\rc\n"
    // gives three lines. "\n\n" gives two empty ones.
    EXPECT_EQ(text::splitLines(QStringLiteral("a\r\nb\rc\n")), QStringList({"a", "b", "c"}));
    EXPECT_EQ(text::splitLines(QString()), QStringList());
    EXPECT_EQ(text::splitLines(QStringLiteral("\n\n")), QStringList({"", ""}));
    // Traced: the first CR ends "x" and the CRLF ends an empty line. The LF ends "y", and the lone
    // CR after it ends another empty line, so LF followed by CR counts as two endings.
    const QString mixed = QStringLiteral("x\r\r\ny\n\rz");
    QStringList viewed;
    for (QStringView line : text::lineViews(mixed)) {
        viewed << line.toString();
    }
    EXPECT_EQ(viewed, QStringList({"x", "", "y", "", "z"}));
    // lineViews and splitLines must cut the same text at the same places.
    EXPECT_EQ(text::splitLines(mixed), viewed);
    EXPECT_EQ(text::splitLines(QStringLiteral("\r")), QStringList({""}));
    EXPECT_EQ(text::splitLines(QStringLiteral("a\rb\r")), QStringList({"a", "b"}));
    // LF ends "a", then the CRLF ends one empty line: two lines, not three.
    EXPECT_EQ(text::splitLines(QStringLiteral("a\n\r\n")), QStringList({"a", ""}));
}

TEST(TextFile, AppendsAsciiAndShiftJisPiecesAndRefusesOthersWithoutChange)
{
    QByteArray out("head,");
    EXPECT_TRUE(text::appendCp932(out, u"1.000,"));
    EXPECT_TRUE(text::appendCp932(out, u"ステップ"));
    // A view of two characters whose first is NUL: the NUL is written as a zero byte and does not
    // end the piece, giving 5 + 6 + 8 + 2 = 21 bytes.
    EXPECT_TRUE(text::appendCp932(out, QStringView(u"\0a", 2)));
    EXPECT_EQ(out, QByteArray("head,1.000,\x83\x58\x83\x65\x83\x62\x83\x76\0a", 21));
    // One unencodable character refuses the whole piece, so even "ok " is not appended and the
    // size stays 21.
    EXPECT_FALSE(text::appendCp932(out, QStringLiteral("ok \U0001F600")));
    EXPECT_EQ(out.size(), 21);
}

TEST(TextFile, DecodesPlainAsciiAsUtf8AndShiftJisAsShiftJis)
{
    // used starts as Cp932, so the check below proves that decode overwrites it with Utf8 for
    // plain ASCII.
    text::Encoding used = text::Encoding::Cp932;
    EXPECT_EQ(text::decode(QByteArray("CV,B,s\r\n1.000\t2"), &used), QStringLiteral("CV,B,s\r\n1.000\t2"));
    EXPECT_EQ(used, text::Encoding::Utf8);
    EXPECT_EQ(text::decode(QByteArray("1,\x83\x58\x83\x65"), &used), QStringLiteral("1,ステ"));
    EXPECT_EQ(used, text::Encoding::Cp932);
}

} // namespace
