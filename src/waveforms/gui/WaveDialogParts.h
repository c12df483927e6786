#pragma once
// Small parts the waveform dialogs share: a label that names its control, the
// string table's file filters in the form the file dialogs take, and the
// point table's copy, paste and fill through the clipboard.

#include <QString>

class QLabel;
class QWidget;

namespace ivra {

class PointTableModel;
class WaveTableView;

QLabel* labelFor(QWidget* buddy, const QString& caption, QWidget* parent);

// "description|pattern|...|" as the file dialogs take it.
QString qtFilter(const QString& filter);

// Copy: one text per selected row (the selection's last column). Paste: the
// clipboard's texts from the current cell down. Fill: the current cell's
// value into the selected rows, the current row moving to the selection's
// other end.
void copyPoints(const WaveTableView& view, const PointTableModel& points);
void pastePoints(WaveTableView& view, PointTableModel& points);
void fillPoints(WaveTableView& view, PointTableModel& points);

} // namespace ivra
