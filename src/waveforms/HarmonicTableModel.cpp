/*
 * Holds the harmonic rows being edited plus one partly typed new row, and turns typed text into
 * row values. setData() checks each text with accepted(), writes it with store(), and appends the
 * new row once all its cells are typed; cellText() formats rows for display. Deletion takes two
 * steps: planDeletion() decides what a selection would do and apply() carries it out, so a
 * question can be asked between them.
 */
#include "waveforms/HarmonicTableModel.h"

#include "platform/NumberText.h"
#include "waveforms/WaveTexts.h"

#include <algorithm>
#include <optional>

namespace ivra {

namespace {

// The value of a typed text for a column, when the column accepts it.
std::optional<double> accepted(int column, const QString& text)
{
    switch (column) {
    case HarmonicTableModel::DegreeColumn: {
        const int n = num::toInt(text);
        // Outside the range the cell is refused and keeps its old value.
        return n >= 1 && n <= 999 ? std::optional<double>(n) : std::nullopt;
    }
    case HarmonicTableModel::AmplitudeColumn: {
        const double a = num::toDouble(text);
        return a >= 0.0 && a <= 100.0 ? std::optional<double>(a) : std::nullopt;
    }
    case HarmonicTableModel::PhaseColumn: {
        const double p = num::toDouble(text);
        return p >= 0.0 && p <= 359.99 ? std::optional<double>(p) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Only reached with a column that accepted() took, so the default branch is the phase column.
void store(wave::HarmonicRow& row, int column, double v)
{
    switch (column) {
    case HarmonicTableModel::DegreeColumn:
        row.degree = static_cast<int>(v);
        break;
    case HarmonicTableModel::AmplitudeColumn:
        row.amplitude = v;
        break;
    default:
        row.phase = v;
        break;
    }
}

QString format(const wave::HarmonicRow& row, int column)
{
    switch (column) {
    case HarmonicTableModel::DegreeColumn:
        return num::sprintf("%d", row.degree);
    case HarmonicTableModel::AmplitudeColumn:
        return num::fixed(row.amplitude, 3);
    default:
        return num::fixed(row.phase, 2);
    }
}

} // namespace

HarmonicTableModel::HarmonicTableModel(QObject* parent)
    : NumberTableModel(RowCapacity, 1, {wavetext::DegreeHeading, wavetext::AmplitudeHeading, wavetext::PhaseHeading},
                       parent)
{
}

QString HarmonicTableModel::cellText(int row, int column) const
{
    // A row in use shows all three cells; the new row, at index m_rows.size(), shows only the
    // cells typed so far; rows below it are blank.
    if (row < m_rows.size()) {
        return format(m_rows[row], column);
    }
    if (row == m_rows.size() && column >= 0 && column < ColumnCount && m_newRow.typed[column]) {
        return format(m_newRow.values, column);
    }
    return QString();
}

Qt::ItemFlags HarmonicTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Rows up to and including the new row are editable, so rows are filled in order. Once 50 rows
    // are in use, the new row would fall outside the table's 50 rows, so no more can be typed.
    if (m_editable && index.isValid() && index.row() <= m_rows.size()) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool HarmonicTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const int column = index.column();
    const std::optional<double> v = accepted(column, value.toString());
    if (!v) {
        return false;
    }
    const int row = index.row();
    if (row < m_rows.size()) {
        store(m_rows[row], column, *v);
        Q_EMIT dataChanged(index, index);
        Q_EMIT rowsChanged();
        return true;
    }
    // The new row.
    store(m_newRow.values, column, *v);
    // A degree typed into an empty new row completes it at once: typing 3 appends {3, 100, 0}. If
    // amplitude or phase was typed first, no defaults are filled in.
    if (column == DegreeColumn && !m_newRow.typed[AmplitudeColumn] && !m_newRow.typed[PhaseColumn]) {
        m_newRow.values.amplitude = 100.0;
        m_newRow.values.phase = 0.0;
        m_newRow.typed[AmplitudeColumn] = m_newRow.typed[PhaseColumn] = true;
    }
    m_newRow.typed[column] = true;
    const bool complete = std::all_of(std::begin(m_newRow.typed), std::end(m_newRow.typed), [](bool t) { return t; });
    if (complete) {
        m_rows.append(m_newRow.values);
        resetNewRow();
    }
    // Covers the row just edited and the row below, which becomes the new row after an append;
    // capped at the last row.
    Q_EMIT dataChanged(this->index(row, 0), this->index(std::min(row + 1, RowCapacity - 1), ColumnCount - 1));
    if (complete) {
        Q_EMIT rowsChanged();
    }
    return true;
}

void HarmonicTableModel::setRows(const QList<wave::HarmonicRow>& rows)
{
    // Signals only dataChanged over the whole table, not rowsChanged.
    m_rows = rows.mid(0, RowCapacity);
    resetNewRow();
    Q_EMIT dataChanged(index(0, 0), index(RowCapacity - 1, ColumnCount - 1));
}

HarmonicTableModel::Deletion HarmonicTableModel::planDeletion(int first, int last) const
{
    Deletion d;
    // Example with 5 rows: 3..10 becomes Rows 3..4, 0..4 is Refused, 5..7 clears the new row, and
    // a selection starting below 0 or after the new row is Nothing.
    const int a = std::min(first, last);
    const int b = std::max(first, last);
    const int count = static_cast<int>(m_rows.size());
    if (a >= 0 && a < count) {
        d.first = a;
        d.last = std::min(count - 1, b);
        d.kind = d.first == 0 && d.last == count - 1 ? Deletion::Refused : Deletion::Rows;
    } else if (a == count) {
        d.first = d.last = a;
        d.kind = Deletion::ClearNewRow;
    }
    return d;
}

bool HarmonicTableModel::apply(const Deletion& deletion)
{
    switch (deletion.kind) {
    case Deletion::Rows:
        // Later rows move up, so everything from the first deleted row to the end is reported
        // changed; the half-typed new row is dropped too.
        m_rows.remove(deletion.first, deletion.last - deletion.first + 1);
        resetNewRow();
        Q_EMIT dataChanged(index(deletion.first, 0), index(RowCapacity - 1, ColumnCount - 1));
        Q_EMIT rowsChanged();
        return true;
    case Deletion::ClearNewRow:
        // Only the new row changes and the rows in use stay, so rowsChanged is not emitted.
        resetNewRow();
        Q_EMIT dataChanged(index(deletion.first, 0), index(deletion.first, ColumnCount - 1));
        return true;
    default:
        return false;
    }
}

} // namespace ivra
