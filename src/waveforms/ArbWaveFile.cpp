#include "waveforms/ArbWaveFile.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "waveforms/WaveTexts.h"

namespace ivra {

namespace {

using ReadResult = ArbWaveFile::ReadResult;

// ok stays false, so the caller keeps its own record.
ReadResult failed(const QString& message, MessageIcon icon)
{
    ReadResult r;
    r.message = message;
    r.icon = icon;
    return r;
}

// A bad field of line 1 or a bad body line: its number, then the text.
ReadResult badContents(int number, int textId)
{
    return failed(num::sprintf("%d%s", number, str(textId)), MessageIcon::Error);
}

bool inSampleRange(int v)
{
    return v >= wave::SampleMin && v <= wave::SampleMax;
}

// The 1024 sample lines after line 1; a result with a message when one is
// missing or out of range.
ReadResult readSamples(ArbWaveRecord& r, const QList<QStringView>& lines)
{
    // Sample k is lines[k] and is stored at k - 1. A file with only 500 lines fails at k = 500,
    // the first missing sample. Lines after the last sample are ignored.
    for (int k = 1; k <= wave::PointCount; ++k) {
        if (k >= lines.size()) {
            return badContents(k, wavetext::SampleInvalid);
        }
        const int v = num::toInt(lines[k]);
        if (!inSampleRange(v)) {
            return badContents(k, wavetext::SampleInvalid);
        }
        // When a later line fails, the samples already stored go nowhere, because the failure
        // returns a fresh result.
        r.samples[static_cast<std::size_t>(k - 1)] = v;
    }
    // Success is an empty message. ok stays false because callers test only the message.
    return ReadResult();
}

ReadResult succeeded(ArbWaveRecord r)
{
    ReadResult result;
    result.ok = true;
    result.record = std::move(r);
    return result;
}

// Line 1 of the first-generation editor: the kind and its parameters, no
// name; kinds below 2 hold one duty.
ReadResult parseUnnamed(ArbWaveRecord r, const QStringList& fields, const QList<QStringView>& lines)
{
    // Square (0), triangle (1) and peak clip (3) each hold one real in field 2.
    if (r.kind < ArbWaveKind::Trapezoid || r.kind == ArbWaveKind::PeakClip) {
        if (fields.size() < 2) {
            return badContents(1, wavetext::Field2Invalid);
        }
        const double v = num::toDouble(fields[1]);
        (r.kind == ArbWaveKind::Triangle   ? r.triangleDuty
         : r.kind == ArbWaveKind::PeakClip ? r.crest
                                           : r.squareDuty) = v;
    } else if (r.kind == ArbWaveKind::Trapezoid) {
        if (fields.size() < 3) {
            return badContents(1, fields.size() < 2 ? wavetext::Field2Invalid : wavetext::Field3Invalid);
        }
        r.d1 = num::toDouble(fields[1]);
        r.d2 = num::toDouble(fields[2]);
        // For example, d1 30 and d2 40 give d3 30.
        r.d3 = 100 - r.d1 - r.d2;
    } else if (r.kind == ArbWaveKind::Edited) {
        // No other kind reads anything beyond the kind.
        if (ReadResult bad = readSamples(r, lines); !bad.message.isEmpty()) {
            return bad;
        }
    }
    return succeeded(std::move(r));
}

} // namespace

QChar ArbWaveFile::separatorFor(int ivx)
{
    return ivx == 1 ? QChar(u',') : QChar(u'\t');
}

ArbWaveFile::ReadResult ArbWaveFile::read(const QString& path, Layout layout)
{
    // A file that cannot be read is a warning, while bad contents get the error icon.
    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        return failed(str(wavetext::CannotOpen), MessageIcon::Warning);
    }
    return parse(file.text, layout);
}

ArbWaveFile::ReadResult ArbWaveFile::parse(QStringView text, Layout layout)
{
    const QList<QStringView> lines = text::lineViews(text);
    if (lines.isEmpty()) {
        return failed(str(wavetext::NoData), MessageIcon::Warning);
    }
    const QChar sep = lines[0].contains(u'\t') ? QChar(u'\t') : QChar(u',');
    const QStringView seps(&sep, 1);
    // Empty fields are dropped, so "0,,50,Name" gives the three fields "0", "50" and "Name".
    const QStringList fields = num::tokens(lines[0], seps);
    if (fields.isEmpty()) {
        return badContents(1, wavetext::Field1Invalid);
    }

    ArbWaveRecord r;
    r.kind = num::toInt(fields[0]);
    // The unnamed layout has no name field, so it leaves before the name handling below.
    if (layout == Layout::Unnamed) {
        return parseUnnamed(r, fields, lines);
    }
    // The index of the name field and the message when it is absent. Edited and default shapes
    // keep these starting values: the name is field 2.
    qsizetype nameField = 1;
    int nameMissing = wavetext::Field2Invalid;
    switch (r.kind) {
    case ArbWaveKind::Square:
    case ArbWaveKind::Triangle:
    case ArbWaveKind::PeakClip: {
        if (fields.size() < 2) {
            return badContents(1, wavetext::Field2Invalid);
        }
        const double v = num::toDouble(fields[1]);
        (r.kind == ArbWaveKind::Square ? r.squareDuty : r.kind == ArbWaveKind::Triangle ? r.triangleDuty : r.crest) = v;
        nameField = 2;
        nameMissing = wavetext::Field3Invalid;
        break;
    }
    case ArbWaveKind::Trapezoid:
        if (fields.size() < 2) {
            return badContents(1, wavetext::Field2Invalid);
        }
        // Checked separately so the message names the first missing field.
        if (fields.size() < 3) {
            return badContents(1, wavetext::Field3Invalid);
        }
        r.d1 = num::toDouble(fields[1]);
        r.d2 = num::toDouble(fields[2]);
        r.d3 = 100 - r.d1 - r.d2;
        nameField = 3;
        nameMissing = wavetext::Field4Invalid;
        break;
    case ArbWaveKind::Harmonics: {
        // A missing count field counts as 0 and is refused.
        const int count = fields.size() < 2 ? 0 : num::toInt(fields[1]);
        // A table without rows has nothing to normalise by.
        if (count < 1) {
            return badContents(1, wavetext::Field2Invalid);
        }
        // A count of 60 reads only 50 rows, and the other body lines are ignored.
        r.harmonics.resize(std::min(count, ArbWaveRecord::MaxHarmonicRows));
        nameField = 2;
        nameMissing = wavetext::Field3Invalid;
        break;
    }
    case ArbWaveKind::Edited:
    case ArbWaveKind::DefaultShape:
        break;
    default:
        // No program writes another kind; its points could not be made.
        return badContents(1, wavetext::Field1Invalid);
    }
    // "0,50" has two fields and nameField 2, so it fails with Field3Invalid. Fields after the name
    // are ignored.
    if (fields.size() <= nameField) {
        return badContents(1, nameMissing);
    }
    r.name = fields[nameField];

    if (ArbWaveKind::holdsSamples(r.kind)) {
        if (ReadResult bad = readSamples(r, lines); !bad.message.isEmpty()) {
            return bad;
        }
    } else if (r.kind == ArbWaveKind::Harmonics) {
        // Harmonic row `row` is lines[row]. A missing line or one with fewer than three fields is
        // reported by its row number.
        for (int row = 1; row <= r.harmonics.size(); ++row) {
            if (row >= lines.size()) {
                return badContents(row, wavetext::SampleInvalid);
            }
            const QStringList f = num::tokens(lines[row], seps);
            if (f.size() < 3) {
                return badContents(row, wavetext::SampleInvalid);
            }
            wave::HarmonicRow& h = r.harmonics[row - 1];
            h.degree = num::toInt(f[0]);
            h.amplitude = num::toDouble(f[1]);
            h.phase = num::toDouble(f[2]);
            // Degree 0 makes a row of zeros that cannot be normalised.
            if (h.degree < 1) {
                return badContents(row, wavetext::SampleInvalid);
            }
        }
    }
    return succeeded(std::move(r));
}

namespace {

// format refuses kinds above 4 before calling here, so the default branch only ever sees edited
// waveforms. The duties get one decimal and the crest two.
QStringList formatUnnamed(const ArbWaveRecord& record, QChar separator)
{
    const QString s(separator);
    const QString kind = num::sprintf("%d", record.kind);
    switch (record.kind) {
    case ArbWaveKind::Square:
        return {kind + s + num::fixed(record.squareDuty, 1)};
    case ArbWaveKind::Triangle:
        return {kind + s + num::fixed(record.triangleDuty, 1)};
    case ArbWaveKind::Trapezoid:
        return {kind + s + num::fixed(record.d1, 1) + s + num::fixed(record.d2, 1)};
    case ArbWaveKind::PeakClip:
        return {kind + s + num::fixed(record.crest, 2)};
    default: {
        QStringList lines{kind};
        for (int v : record.samples) {
            lines.append(num::sprintf("%d", v));
        }
        return lines;
    }
    }
}

} // namespace

// The first check that fails decides the message. With TAB as the separator, a name holding a TAB
// gets NameHasTabOrBreak, never NameHasComma.
QString ArbWaveFile::nameProblem(const QString& name, QChar separator)
{
    if (name.isEmpty()) {
        return str(wavetext::EnterName);
    }
    if (name.contains(u'\t') || name.contains(u'\r') || name.contains(u'\n')) {
        return str(wavetext::NameHasTabOrBreak);
    }
    if (name.contains(separator)) {
        return str(wavetext::NameHasComma);
    }
    if (!text::encodeCp932(name)) {
        return str(wavetext::NameNotStorable);
    }
    return QString();
}

QStringList ArbWaveFile::format(const ArbWaveRecord& record, QChar separator, QString* message, ShapeKind shapeKind,
                                Layout layout)
{
    // message may be null. The empty list is how write recognises a refusal.
    const auto refuse = [message](const QString& why) {
        if (message) {
            *message = why;
        }
        return QStringList();
    };
    // The unnamed layout allows kinds 0..4 and the named one 0..6.
    const int lastKind = layout == Layout::Unnamed ? ArbWaveKind::Edited : ArbWaveKind::DefaultShape;
    if (record.kind < ArbWaveKind::Square || record.kind > lastKind) {
        return refuse(QStringLiteral("Range Error!"));
    }
    if (layout == Layout::Unnamed) {
        return formatUnnamed(record, separator);
    }
    // Only the named layout writes the name, so only it checks the name.
    const QString problem = nameProblem(record.name, separator);
    if (!problem.isEmpty()) {
        return refuse(problem);
    }
    const QString s(separator);
    QStringList lines;
    switch (record.kind) {
    case ArbWaveKind::Square:
        lines.append(QStringLiteral("0") + s + num::fixed(record.squareDuty, 2) + s + record.name);
        break;
    case ArbWaveKind::Triangle:
        lines.append(QStringLiteral("1") + s + num::fixed(record.triangleDuty, 2) + s + record.name);
        break;
    case ArbWaveKind::Trapezoid:
        lines.append(QStringLiteral("2") + s + num::fixed(record.d1, 2) + s + num::fixed(record.d2, 2) + s +
                     record.name);
        break;
    case ArbWaveKind::PeakClip:
        lines.append(QStringLiteral("3") + s + num::fixed(record.crest, 2) + s + record.name);
        break;
    case ArbWaveKind::Harmonics: {
        const qsizetype count = std::min<qsizetype>(record.harmonics.size(), ArbWaveRecord::MaxHarmonicRows);
        lines.append(QStringLiteral("5") + s + num::sprintf("%d", static_cast<int>(count)) + s + record.name);
        for (qsizetype i = 0; i < count; ++i) {
            const wave::HarmonicRow& h = record.harmonics[i];
            // Amplitude with three decimals, phase with two.
            lines.append(num::sprintf("%d", h.degree) + s + num::fixed(h.amplitude, 3) + s + num::fixed(h.phase, 2));
        }
        break;
    }
    default: // edited and default shapes: the samples
        lines.reserve(1 + wave::PointCount);
        // Kind 6 is written only when the record is a default shape and the caller asks for
        // AsDefaultShape. Otherwise it is written as 4.
        const bool six = record.kind == ArbWaveKind::DefaultShape && shapeKind == ShapeKind::AsDefaultShape;
        lines.append((six ? QStringLiteral("6") : QStringLiteral("4")) + s + record.name);
        for (int v : record.samples) {
            lines.append(num::sprintf("%d", v));
        }
        break;
    }
    return lines;
}

ArbWaveFile::WriteResult ArbWaveFile::write(const QString& path, const ArbWaveRecord& record, QChar separator,
                                            ShapeKind shapeKind, Layout layout)
{
    WriteResult result;
    const QStringList lines = format(record, separator, &result.message, shapeKind, layout);
    if (lines.isEmpty()) {
        return result;
    }
    // On a failed write the CannotCreate text goes into the result's message.
    if (!text::writeLines(path, lines).ok) {
        result.message = str(wavetext::CannotCreate);
        return result;
    }
    result.ok = true;
    return result;
}

void ArbWaveFile::report(const ReadResult& result)
{
    if (!result.ok) {
        // A read failure shows its own icon, and a write failure always shows a warning.
        Notifier::instance().show(result.message, result.icon, MessageButtons::Ok, MessageAnswer::Ok);
    }
}

void ArbWaveFile::report(const WriteResult& result)
{
    if (!result.ok) {
        Notifier::instance().show(result.message, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok);
    }
}

} // namespace ivra
