/*
 * Provides the Mox mode dialog's fixed lists and GroupTableEdit. GroupTableEdit edits a copy of
 * the group count and the program and repeat arrays, then writes them back with storeInto. Values
 * typed into the new-entry row at count+1 are tracked by two flags until the entry is complete,
 * and only then does the count grow. Deleting happens in two calls: deleteRequest decides the
 * action for a selection, and deleteEntries performs it once the dialog agrees. index clamps every
 * row into 0..15, so out-of-range rows never reach past the arrays.
 */
#include "settings/MoxModeRules.h"

#include "platform/NumberText.h"
#include "settings/SettingsTexts.h"

#include <algorithm>

namespace ivra {

namespace moxmode {

QStringList modelNames()
{
    return {QStringLiteral("MOX20-20"), QStringLiteral("MOX40-10"), QStringLiteral("MOX60-6.7"),
            QStringLiteral("MOX80-5")};
}

QStringList voltageResponses()
{
    const QString us = settingstext::text(settingstext::Microseconds);
    return {QStringLiteral("3.5") + us, QStringLiteral("10") + us, QStringLiteral("35") + us,
            QStringLiteral("100") + us};
}

QStringList currentResponses(const QString& model)
{
    const QString us = settingstext::text(settingstext::Microseconds);
    // Only the exact text "MOX40-10" gets 70; any other model text, including an unknown one, gets
    // 35.
    const QString fastest = model == QLatin1String("MOX40-10") ? QStringLiteral("70") : QStringLiteral("35");
    return {fastest + us, QStringLiteral("100") + us, QStringLiteral("350") + us, QStringLiteral("1ms")};
}

QStringList unitNames()
{
    return {QStringLiteral("ms"), QStringLiteral("s"), QStringLiteral("min"), QStringLiteral("h")};
}

} // namespace moxmode

// The stored count is clamped to 0..16 so that later row checks stay inside the arrays; the arrays
// themselves are copied unchecked.
GroupTableEdit::GroupTableEdit(const MoxModeSettings& settings)
    : m_count(std::clamp(settings.nGrpCount, 0, Rows)), m_run(settings.nGrpRun), m_repeat(settings.nGrpRepeat)
{
}

bool GroupTableEdit::canEdit(int row, int column) const
{
    // The upper bound is count+1 but never above 16: with all 16 entries used, there is no
    // new-entry row.
    return row >= 1 && row <= std::min(m_count + 1, Rows) && (column == 1 || column == 2);
}

QString GroupTableEdit::cellText(int row, int column) const
{
    if (row < 1 || row > Rows || (column != 1 && column != 2)) {
        return {};
    }
    const bool entry = row <= m_count;
    const bool newRow = row == m_count + 1;
    // In the new-entry row a column shows text only after a value was typed there; for example, a
    // repeat typed alone shows in column 2 until a program completes the entry.
    if (column == 1 && (entry || (newRow && m_programEntered))) {
        return num::sprintf("%d", program(row));
    }
    if (column == 2 && (entry || (newRow && m_repeatEntered))) {
        return num::sprintf("%d", repeat(row));
    }
    return {};
}

bool GroupTableEdit::commit(int row, int column, const QString& text)
{
    if (!canEdit(row, column)) {
        return false;
    }
    // The value is stored before the new-row bookkeeping; the bounds are 1..16 for a program and
    // 1..10000 for a repeat, and a value outside them leaves the table unchanged.
    const int v = num::toInt(text);
    const int maximum = column == 1 ? Rows : 10000;
    if (v < 1 || v > maximum) {
        return false;
    }
    (column == 1 ? m_run : m_repeat)[index(row)] = v;
    if (row == m_count + 1) {
        // Example: count 3, commit(4, 1, "5") stores program 5 and repeat 1 (unless a repeat was
        // typed first). The count becomes 4 and the flags clear, so row 5 becomes the new-entry
        // row.
        if (column == 1) {
            m_programEntered = true;
            if (!m_repeatEntered) {
                m_repeat[index(row)] = 1;
                m_repeatEntered = true;
            }
        } else {
            m_repeatEntered = true;
        }
        if (m_programEntered && m_repeatEntered) {
            ++m_count;
            m_programEntered = m_repeatEntered = false;
        }
    }
    return true;
}

GroupTableEdit::DeleteRequest GroupTableEdit::deleteRequest(int row, int rowSel) const
{
    DeleteRequest request;
    request.first = std::min(row, rowSel);
    request.last = std::max(row, rowSel);
    // The selection is clipped to the entries. With count 5, rows 5 and 2 give 2..5 and AskRange,
    // while rows 1..7 clip to 1..5 and give KeepOne.
    if (request.first >= 1 && request.first <= m_count) {
        request.last = std::min(request.last, m_count);
        const bool everyEntry = request.first == 1 && request.last == m_count;
        request.action = everyEntry                      ? DeleteAction::KeepOne
                         : request.first == request.last ? DeleteAction::AskOne
                                                         : DeleteAction::AskRange;
    } else if (request.first == m_count + 1 && request.first <= Rows) {
        request.action = DeleteAction::ClearNewRow;
    }
    return request;
}

void GroupTableEdit::deleteEntries(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, m_count);
    if (first > last) {
        return;
    }
    const int removed = last - first + 1;
    // Example: count 5, deleting 2..3 moves entries 4 and 5 to rows 2 and 3. Rows 4 and 5 become
    // program 1, repeat 1, and the count drops to 3.
    for (int row = first; row <= m_count; ++row) {
        const int from = row + removed;
        m_run[index(row)] = from <= m_count ? m_run[index(from)] : 1;
        m_repeat[index(row)] = from <= m_count ? m_repeat[index(from)] : 1;
    }
    m_count -= removed;
    // The new-entry row moves up with the count, so any half-typed values in it are dropped.
    clearNewRow();
}

void GroupTableEdit::clearNewRow()
{
    m_programEntered = m_repeatEntered = false;
}

void GroupTableEdit::storeInto(MoxModeSettings& settings) const
{
    // Whole arrays are copied, including rows past the count that were reset to 1 by deletion.
    settings.nGrpCount = m_count;
    settings.nGrpRun = m_run;
    settings.nGrpRepeat = m_repeat;
}

} // namespace ivra
