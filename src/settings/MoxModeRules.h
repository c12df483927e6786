#pragma once
// The rules of the Mox mode dialog that hold without its controls: the
// response lists by model, the time-unit rule and the group table's editing
// (the entries in use, the new-entry row after them, and deleting).

#include "config/ConfigSettings.h"

#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

namespace moxmode {

// The models whose current-response list differs: "MOX20-20", "MOX40-10",
// "MOX60-6.7", "MOX80-5".
QStringList modelNames();
// The voltage-response list: 3.5, 10, 35, 100 μs.
QStringList voltageResponses();
// The current-response list of a model (the fastest is 70 μs on the
// MOX40-10, else 35 μs), then 100 μs, 350 μs and 1 ms.
QStringList currentResponses(const QString& model);
// The time-unit list: "ms", "s", "min", "h".
QStringList unitNames();
// The time unit may change only while the sequence has no steps: existing
// step times would change their meaning.
inline bool unitChangeAllowed(int stepCount)
{
    return stepCount <= 0;
}

} // namespace moxmode

// The group table of the mode as the dialog's grid edits it. Rows and columns
// are the grid's: row r (1-16) is entry r, column 1 its program (1-16),
// column 2 its repeat count (1-10000). The entries 1..count() and the
// new-entry row count()+1 can be edited; a value entered into the new-entry
// row makes an entry once it has both values (a program alone takes the
// repeat count 1).
class GroupTableEdit {
public:
    static constexpr int Rows = 16;

    explicit GroupTableEdit(const MoxModeSettings& settings);

    int count() const { return m_count; }
    int program(int row) const { return m_run[index(row)]; }
    int repeat(int row) const { return m_repeat[index(row)]; }

    bool canEdit(int row, int column) const;
    // The text of a cell: an entry's value, a value entered into the new-entry
    // row, or empty.
    QString cellText(int row, int column) const;
    // An edit of a cell ended with text (read as an integer). A value outside
    // its column's range is dropped. True when the table took it.
    bool commit(int row, int column, const QString& text);

    // Delete over the selected rows first..last (either order).
    enum class DeleteAction {
        None,
        KeepOne,     // it would delete every entry: text 422
        AskOne,      // text 326 with first
        AskRange,    // text 327 with first and last
        ClearNewRow, // the new-entry row: emptied without a question
    };
    struct DeleteRequest {
        DeleteAction action = DeleteAction::None;
        int first = 0;
        int last = 0;
    };
    DeleteRequest deleteRequest(int row, int rowSel) const;
    // Deletes entries first..last (from a request): the entries after them
    // move up, the vacated ones become program 1, repeat 1. A half-entered
    // new entry is forgotten.
    void deleteEntries(int first, int last);
    void clearNewRow();

    // The count and the 16 entries into the settings.
    void storeInto(MoxModeSettings& settings) const;

private:
    static size_t index(int row) { return static_cast<size_t>(row < 1 ? 0 : row > Rows ? Rows - 1 : row - 1); }

    int m_count = 0;
    std::array<int, Rows> m_run{};
    std::array<int, Rows> m_repeat{};
    bool m_programEntered = false; // of the new-entry row
    bool m_repeatEntered = false;
};

} // namespace ivra
