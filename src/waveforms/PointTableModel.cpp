/*
 * Keeps the 1024 samples and, per row, an optional text as given by a paste or fill. Every change
 * goes through setSample(), which checks the row and range and decides whether the text is kept.
 * emitRows() then reports the sample and percent columns and signals samplesEdited.
 */
#include "waveforms/PointTableModel.h"

#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "waveforms/WaveTexts.h"

#include <algorithm>

namespace ivra {

PointTableModel::PointTableModel(QObject* parent)
    : NumberTableModel(wave::PointCount, 0, {wavetext::DataHeading, wavetext::PercentHeading, wavetext::PhaseHeading},
                       parent)
{
}

QString PointTableModel::cellText(int row, int column) const
{
    if (row < 0 || row >= wave::PointCount) {
        return QString();
    }
    switch (column) {
    case SampleColumn: {
        // A kept text such as "5.518" is shown instead of the sample 5 it produced.
        const QString& kept = m_texts[static_cast<std::size_t>(row)];
        return kept.isEmpty() ? num::sprintf("%d", point(row)) : kept;
    }
    case PercentColumn:
        return num::fixed(wave::samplePercent(point(row)), 3);
    case PhaseColumn:
        // Depends only on the row, so edits never change this column.
        return num::fixed(wave::pointPhase(row), 2);
    default:
        return QString();
    }
}

Qt::ItemFlags PointTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.column() == SampleColumn) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool PointTableModel::setSample(int row, const QString& text, bool keepText)
{
    // The text's integer value is checked, not the text itself: an out-of-range value or row
    // changes nothing and returns false.
    const int v = num::toInt(text);
    if (row < 0 || row >= wave::PointCount || v < wave::SampleMin || v > wave::SampleMax) {
        return false;
    }
    const auto at = static_cast<std::size_t>(row);
    m_points[at] = v;
    // A text that num::isNumber rejects is not kept, so the cell falls back to the sample.
    if (keepText && num::isNumber(text)) {
        m_texts[at] = text;
    } else {
        m_texts[at].clear();
    }
    return true;
}

void PointTableModel::emitRows(int first, int last)
{
    // Phase is left out because it never changes with a sample.
    Q_EMIT dataChanged(index(first, SampleColumn), index(last, PercentColumn));
    Q_EMIT samplesEdited();
}

bool PointTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    // A typed edit never keeps its text, so the cell shows the plain sample.
    if (!setSample(index.row(), value.toString(), false)) {
        return false;
    }
    emitRows(index.row(), index.row());
    return true;
}

void PointTableModel::setPoints(const wave::WavePoints& points)
{
    m_points = points;
    m_texts.fill(QString());
    // No samplesEdited here, so loading points does not count as an edit.
    Q_EMIT dataChanged(index(0, SampleColumn), index(wave::PointCount - 1, PercentColumn));
}

QStringList PointTableModel::copyTexts(int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    const int r0 = std::clamp(std::min(firstRow, lastRow), 0, wave::PointCount - 1);
    const int r1 = std::clamp(std::max(firstRow, lastRow), 0, wave::PointCount - 1);
    // Only the rightmost column of the selection is copied: selecting columns 0..2 copies phases.
    const int column = std::max(firstColumn, lastColumn);
    QStringList texts;
    texts.reserve(r1 - r0 + 1);
    for (int r = r0; r <= r1; ++r) {
        texts.append(cellText(r, column));
    }
    return texts;
}

int PointTableModel::paste(int row, int column, const QStringList& texts)
{
    if (column != SampleColumn || row < 0 || row >= wave::PointCount) {
        return 0;
    }
    // Rows past the end are dropped: pasting 10 texts at row 1020 uses 4. The emitted span covers
    // every row tried, even where some texts were refused.
    const int count = static_cast<int>(std::min<qsizetype>(texts.size(), wave::PointCount - row));
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        changed += setSample(row + i, texts[i], true) ? 1 : 0;
    }
    if (changed > 0) {
        emitRows(row, row + count - 1);
    }
    return changed;
}

int PointTableModel::fill(int firstRow, int lastRow, const QString& text)
{
    const int r0 = std::clamp(std::min(firstRow, lastRow), 0, wave::PointCount - 1);
    const int r1 = std::clamp(std::max(firstRow, lastRow), 0, wave::PointCount - 1);
    int changed = 0;
    for (int r = r0; r <= r1; ++r) {
        // The same text goes into every row, so either every row in range changes or none does.
        changed += setSample(r, text, true) ? 1 : 0;
    }
    if (changed > 0) {
        emitRows(r0, r1);
    }
    return changed;
}

QStringList PointTableModel::clipboardTexts(const QString& text)
{
    QStringList texts;
    for (QStringView line : text::lineViews(text)) {
        if (texts.size() == ClipboardCapacity) {
            break;
        }
        texts.append(line.toString());
    }
    return texts;
}

QString PointTableModel::clipboardText(const QStringList& texts)
{
    // Each text ends with a newline, the last one too; an empty list gives an empty text.
    return texts.isEmpty() ? QString() : texts.join(u'\n') + u'\n';
}

} // namespace ivra
