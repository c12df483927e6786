#pragma once
// The editor's harmonic table: 50 rows (numbered 1 to 50 in the vertical
// header) of degree ("%d"), amplitude in percent ("%.3f") and phase in
// degrees ("%.2f"). The rows in use come first; the row after them is where a
// new row is typed. Degree 1..999, amplitude 0..100 and phase 0..359.99 are
// accepted; anything else leaves the cell as it was.
//
// A new row is appended once its three cells have been typed; a degree typed
// first fills in amplitude 100 and phase 0. Rows are deleted in blocks, but
// never all of them.

#include "waveforms/NumberTableModel.h"
#include "waveforms/WaveShapes.h"

#include <QList>

namespace ivra {

class HarmonicTableModel : public NumberTableModel {
    Q_OBJECT
public:
    enum Column { DegreeColumn = 0, AmplitudeColumn = 1, PhaseColumn = 2 };
    static constexpr int RowCapacity = 50;

    explicit HarmonicTableModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QString cellText(int row, int column) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const QList<wave::HarmonicRow>& rows() const { return m_rows; }
    // Replaces the rows (at most 50 are kept) and forgets a half-typed new row.
    void setRows(const QList<wave::HarmonicRow>& rows);

    void setEditable(bool editable) { m_editable = editable; }

    // What deleting the rows first..last (0-based, any order) would do.
    struct Deletion {
        enum Kind {
            Refused,     // every row would go: message 422
            Rows,        // rows first..last go after a question
            ClearNewRow, // the new row's typed cells are emptied, no question
            Nothing,     // outside the table
        } kind = Nothing;
        int first = 0;
        int last = 0;
    };
    Deletion planDeletion(int first, int last) const;
    // Carries out a planned deletion; true when the table changed.
    bool apply(const Deletion& deletion);

Q_SIGNALS:
    // The rows in use changed (a cell of a row in use, a row appended or deleted).
    void rowsChanged();

private:
    struct NewRow {
        wave::HarmonicRow values;
        bool typed[ColumnCount] = {false, false, false};
    };

    void resetNewRow() { m_newRow = NewRow(); }

    QList<wave::HarmonicRow> m_rows;
    NewRow m_newRow;
    bool m_editable = true;
};

} // namespace ivra
