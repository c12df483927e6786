/*
 * Builds what the waveform view shows from the slot catalogue and the instrument's replies. Slots
 * run from 1 to SlotCount, and each per-slot list is indexed at n - 1. The check compares the
 * titles the instrument reports with the catalogue and the factory titles. A preview file is read
 * through ArbWaveFile and made into points by WaveGenerator under the editor's rules, so the
 * preview matches what those rules produce.
 */
#include "waveforms/WaveViewData.h"

#include "document/UserWaveCatalog.h"
#include "document/WaveNames.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/WaveTexts.h"

namespace ivra::waveview {

QList<SlotRow> slotRows(const UserWaveCatalog& catalog, bool english)
{
    QList<SlotRow> rows;
    for (int n = 1; n <= UserWaveCatalog::SlotCount; ++n) {
        const UserWaveCatalog::Slot& s = catalog.slot(n);
        SlotRow r;
        r.number = num::sprintf("%d", n);
        if (s.holdsUserWave()) {
            r.name = s.name;
            r.file = s.source;
            // The title's fixed character positions give the date, so the catalogue's title must
            // keep the "Ivx" + yymmddHHMMSS form.
            r.remark = writingDate(s.title, english);
        } else {
            // value() returns an empty name instead of failing when the factory list is shorter
            // than the slot count.
            r.name = WaveNames::DefaultWaveNames().value(n - 1);
            r.file = str(wavetext::FactoryWave);
            r.remark = QStringLiteral("--");
        }
        rows.append(r);
    }
    return rows;
}

QString writingDate(const QString& title, bool english)
{
    // Each part is two characters: the year at 3, the month at 5, the day at 7, and the hours,
    // minutes and seconds at 9, 11 and 13. A shorter title gives shorter or empty parts and no
    // error.
    const auto part = [&title](int at) { return title.mid(at, 2); };
    const QString time = part(9) + u':' + part(11) + u':' + part(13);
    return english ? part(5) + u'/' + part(7) + u'/' + part(3) + u' ' + time
                   : part(3) + u'/' + part(5) + u'/' + part(7) + u' ' + time;
}

QList<Mark> checkMarks(const UserWaveCatalog& catalog, const QStringList& titles)
{
    const QStringList& factory = WaveNames::DefaultWaveTitles();
    QList<Mark> marks;
    for (int n = 1; n <= UserWaveCatalog::SlotCount; ++n) {
        const UserWaveCatalog::Slot& s = catalog.slot(n);
        const QString reply = titles.value(n - 1);
        Mark m = Mark::None;
        if (!s.holdsUserWave()) {
            // A factory slot matches when the reply contains its factory title anywhere, not only
            // when the two are equal.
            if (!reply.contains(factory.value(n - 1))) {
                m = Mark::Unknown;
            }
        } else if (!reply.contains(s.title)) {
            // Here the match is exact: the reply counts as a factory slot only when it equals one
            // of the factory titles.
            m = factory.contains(reply) ? Mark::Factory : Mark::Unknown;
        }
        marks.append(m);
    }
    return marks;
}

QString markText(Mark mark)
{
    switch (mark) {
    case Mark::Unknown:
        return str(wavetext::MarkUnknown);
    case Mark::Factory:
        return str(wavetext::MarkFactory);
    default:
        return QString();
    }
}

QString formatTime(const QString& format, const QDateTime& when)
{
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A '%' that ends the format has nothing after it to apply, so it is copied as it stands.
        if (format[i] != u'%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const QChar c = format[++i];
        const QDate d = when.date();
        const QTime t = when.time();
        switch (c.unicode()) {
        case 'y':
            // The year modulo 100, zero-padded, so the year 2007 gives "07".
            out += num::sprintf("%02d", d.year() % 100);
            break;
        case 'Y':
            out += num::sprintf("%d", d.year());
            break;
        case 'm':
            out += num::sprintf("%02d", d.month());
            break;
        case 'd':
            out += num::sprintf("%02d", d.day());
            break;
        case 'H':
            out += num::sprintf("%02d", t.hour());
            break;
        case 'M':
            out += num::sprintf("%02d", t.minute());
            break;
        case 'S':
            out += num::sprintf("%02d", t.second());
            break;
        case '%':
            out += u'%';
            break;
        default:
            // An unknown specifier such as "%q" is kept as both characters.
            out += u'%';
            out += c;
            break;
        }
    }
    return out;
}

QString resultText(const QDateTime& when, bool matched)
{
    return formatTime(str(wavetext::CheckTimeFormat), when) + str(matched ? wavetext::Matched : wavetext::NotMatched);
}

PreviewSource previewSource(int n, const UserWaveCatalog& catalog)
{
    PreviewSource p;
    // A number outside 0..MoxWaveCount-1 gives an empty caption and file name, the same as the
    // sine.
    if (n < 0 || n >= WaveNames::MoxWaveCount) {
        return p;
    }
    // Entry 0 is empty because the sine is drawn from sinePoints() and has no file.
    static const char* const builtIn[] = {"", "ArbTri.mox", "ArbSqu.mox"};
    if (n < WaveNames::FirstUserWave) {
        p.caption = WaveNames::MoxWaveNames().value(n);
        p.fileName = QString::fromLatin1(builtIn[n]);
        return p;
    }
    const int slot = WaveNames::userSlotOf(n);
    const UserWaveCatalog::Slot& s = catalog.slot(slot);
    if (s.holdsUserWave()) {
        p.caption = s.name;
        // A written slot's preview file is named after the title the write gave it, and a factory
        // slot's after its slot number, e.g. slot 3 gives "Arb3.mox".
        p.fileName = s.title + QStringLiteral(".mox");
    } else {
        p.caption = WaveNames::DefaultWaveNames().value(slot - 1);
        p.fileName = num::sprintf("Arb%d.mox", slot);
    }
    return p;
}

PreviewPoints previewPoints(const QString& path)
{
    PreviewPoints p;
    ArbWaveFile::ReadResult read = ArbWaveFile::read(path);
    if (!read.ok) {
        p.message = read.message;
        p.icon = read.icon;
        return p;
    }
    // The record is passed without rules, so the editor's rules apply, as they do for the slot
    // write.
    const WaveGenerator::Result made = WaveGenerator::generate(read.record);
    if (!made.ok || !made.hasPoints) {
        // A record whose kind makes no points has nothing to draw, so it reports DataInvalid. A
        // refusal passes on the generator's own message, and the icon stays Warning.
        p.message = made.ok ? str(wavetext::DataInvalid) : made.message;
        return p;
    }
    p.ok = true;
    p.points = made.points;
    return p;
}

wave::WavePoints sinePoints()
{
    // MakePeakClip returns nothing only for a crest that is not positive or not finite. 1.41 is
    // neither, so the fallback is never used.
    return wave::MakePeakClip(1.41).value_or(wave::WavePoints{});
}

} // namespace ivra::waveview
