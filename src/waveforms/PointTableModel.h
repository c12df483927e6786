#pragma once
// The editor's point table: 1024 rows, one per point (the vertical header
// numbers them from 0), with the sample, its share of full scale in percent
// ("%.3f") and the point's phase in degrees ("%.2f"). Only the sample column
// is edited, and only while the table is editable (an edited waveform); the
// other two follow from it.
//
// The copy, paste and fill commands of the table work on texts, one per row,
// so that columns of numbers can be exchanged with other programs. A pasted
// or filled number keeps its text as it stands ("5.518"); its sample is the
// text's integer part (atoi), which the graph shows and the slot receives. An
// edit, and new points, show the sample itself.

#include "waveforms/NumberTableModel.h"
#include "waveforms/WaveShapes.h"

#include <QStringList>

#include <array>

namespace ivra {

class PointTableModel : public NumberTableModel {
    Q_OBJECT
public:
    enum Column { SampleColumn = 0, PercentColumn = 1, PhaseColumn = 2 };
    // At most this many texts are taken from a paste.
    static constexpr int ClipboardCapacity = 2048;

    explicit PointTableModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of a sample: atoi of the text, taken only within -32768..32767.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const wave::WavePoints& points() const { return m_points; }
    int point(int row) const { return m_points[static_cast<std::size_t>(row)]; }
    void setPoints(const wave::WavePoints& points);

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    QString cellText(int row, int column) const override;

    // Copy: for each row of first..last, the text of the last column of the
    // selection (columns firstColumn..lastColumn).
    QStringList copyTexts(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    // Paste: texts[i] goes into row + i of the column; rows past the last are
    // dropped, and so are texts whose value lies outside the sample range.
    // Only the sample column takes texts. Returns the rows changed.
    int paste(int row, int column, const QStringList& texts);
    // Fill: the value of text into the sample column of rows first..last.
    int fill(int firstRow, int lastRow, const QString& text);

    // Texts of a clipboard text: one per line, at most ClipboardCapacity.
    static QStringList clipboardTexts(const QString& text);
    static QString clipboardText(const QStringList& texts);

Q_SIGNALS:
    // Samples were changed by an edit, a paste or a fill.
    void samplesEdited();

private:
    // keepText: the cell shows text as it stands when it is a number.
    bool setSample(int row, const QString& text, bool keepText);
    void emitRows(int first, int last);

    wave::WavePoints m_points{};
    std::array<QString, wave::PointCount> m_texts; // empty: the sample's "%d"
    bool m_editable = false;
};

} // namespace ivra
