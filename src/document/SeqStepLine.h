#pragma once
// Step lines of the sequence file for every machine kind.

#include "document/SeqFields.h"
#include "document/StepTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <functional>
#include <optional>

namespace ivra {

struct ConfigSettings;

// One machine kind's step lines with the settings of the header: the fields in
// file order, the form of each cell, the fill-ins of a short line and the
// writer's defaults. Reader and writer share the forms, so that a file the
// program wrote reads back to the same cells and writes out to the same bytes.
class SeqStepLine {
public:
    using UsedSlots = std::array<bool, 16>;          // user slots 1..16 named by the steps
    using Fields = QVarLengthArray<QStringView, 24>; // the fields of one line, viewed in it

    // Decides what happens with a Narla waveform name that is not in the list:
    // true reads the step with the sine, false ends the load as a failure.
    using UnknownNameHandler = std::function<bool(int step, const QString& name)>;

    SeqStepLine(int kind, const ConfigSettings& s, QStringList waveNames, UnknownNameHandler onUnknownName = {});

    // The marker read() returns when the unknown-name handler cancelled the load.
    static const QString& cancelled();

    // The cell text of a field present in the file (also of a cell about to be written).
    QString normalize(int column, QStringView field) const;

    // Columns in file order, as the writer writes them.
    QList<int> writtenColumns() const;

    // What the reader puts into a column whose field is missing from a short line.
    QString fillIn(int column) const;

    // The text the writer gives an empty cell.
    QString writerDefault(int column, const StepTable& t, int row) const;

    // Reads the fields of one trimmed step line into row rowIndex of t and marks
    // the user waveforms it uses. Returns an empty text when the row is taken,
    // else the message to show (already made with the line number), or cancelled().
    // At the fast speed the first row's step time goes to *firstInterval.
    QString read(const Fields& f, int lineNo, int rowIndex, StepTable& t, UsedSlots& used,
                 std::optional<double>* firstInterval) const;

    // Appends the step line of a row to out, in CP932 without its line end:
    // empty cells get the writer's defaults and every cell its column's form,
    // both written back into the table. On a cell that cannot be written (a
    // waveform number outside 0..18, a name holding the separator, a character
    // without a CP932 form) returns the message made with lineNo, with out as
    // it was; else an empty text.
    QString write(StepTable& t, int row, QChar d, UsedSlots& used, int lineNo, QByteArray& out) const;

    // What readSteps() found.
    struct Steps {
        int rows = 0;              // rows taken
        qsizetype next = 0;        // index of the first line after the steps (and their empty line)
        int lineNo = 0;            // number of the last line read (the header is line 1)
        bool tableFollows = false; // the steps ended at an empty line
        bool cancelled = false;    // the unknown-name handler cancelled the load
        bool stopped = false;      // a refused line or the step limit ended the steps early
    };
    // Reads the step lines from index 1 of lines into rows 0 on of t, until an
    // empty line, the end, the kind's step limit or a refused line (each shown
    // with its message). afterRow runs for every row taken.
    Steps readSteps(const QList<QStringView>& lines, QChar d, StepTable& t, UsedSlots& used,
                    std::optional<double>* firstInterval, const std::function<void(int row)>& afterRow = {}) const;

    // For the tests: whether write() copies a cell of this text unchanged.
    bool isKeptForTest(int column, QStringView text) const { return isKept(column, text); }

    // The fields of a line: runs of separators count as one and empty fields are skipped.
    static Fields fieldsOf(QStringView line, QChar d);
    // The line without TAB, "," and blanks at either end.
    static QStringView trimSeparators(QStringView line);

private:
    bool normalSpeed() const;
    int mode() const;

    const SeqFields::CellForm& formOf(int column) const
    {
        static const SeqFields::CellForm text;
        return column >= 0 && column < StepTable::ColumnCount ? m_forms[static_cast<size_t>(column)] : text;
    }
    // True when normalize() gives the text back unchanged.
    bool isKept(int column, QStringView text) const { return SeqFields::isInForm(formOf(column), text); }
    // True when the column keeps the text as it is written (a plain number).
    bool keepsAsWritten(int column, QStringView text) const
    {
        return column >= 0 && column < StepTable::ColumnCount && m_asWritten[static_cast<size_t>(column)] &&
               SeqFields::isPlainNumber(text);
    }
    // Stores a field present in the file: as it stands when it has its column's
    // form or is a plain number the column keeps as written, else formatted.
    // False, with nothing stored, when the field is a number atof reads as inf
    // or nan.
    bool put(StepTable& t, int row, int column, QStringView field) const;
    // A waveform cell the writer is about to write as field `field` of line
    // lineNo: a Mox number 0..18 (its user slot marked) or another kind's name
    // without the separator.
    QString checkWave(QStringView text, QChar d, UsedSlots& used, int lineNo, int field) const;
    // The Mox fields after the output flag (fields next to next + 11 of f).
    static constexpr int MoxTailFields = 12;
    QString readMoxTail(const Fields& f, qsizetype next, int lineNo, int rowIndex, StepTable& t, UsedSlots& used) const;

    int m_kind;
    const ConfigSettings& m_s;
    QStringList m_waveNames;
    UnknownNameHandler m_onUnknownName;
    std::array<SeqFields::CellForm, StepTable::ColumnCount> m_forms;
    std::array<bool, StepTable::ColumnCount> m_asWritten{};
    QList<int> m_written;
};

} // namespace ivra
