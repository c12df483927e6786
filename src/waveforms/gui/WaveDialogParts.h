#pragma once
// Small parts the waveform dialogs share: a label that names its control, the
// string table's file filters in the form the file dialogs take, the point
// table's copy, paste and fill through the clipboard, and what both waveform
// editors do alike with their points, files and crest factor.

#include "platform/Notifier.h"
#include "waveforms/WaveShapes.h"

#include <QString>

class QEvent;
class QLabel;
class QObject;
class QWidget;

namespace ivra {

class CPicCtl3;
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

// The editors' points: into the table and the graph, the graph redrawn from
// the table, a point's row shown (n counted from 1: row 1 at the top below
// 20, else the row ten above it), and the graph laid out again when it
// changes size (true when event was that).
void showWavePoints(CPicCtl3& graph, PointTableModel& points, const wave::WavePoints& values);
void redrawWave(CPicCtl3& graph, const PointTableModel& points);
void selectPointRow(WaveTableView& view, int n);
bool layOutOnResize(CPicCtl3& graph, const QObject* watched, const QEvent* event);

// "任意波形", and " - " and the file's name when it has one.
QString editorCaption(const QString& fileName);
// The save dialog of the waveform files (extension "arb"); empty when cancelled.
QString askWaveSavePath(QWidget* parent, const QString& proposed, const QString& filter);
// "変更を保存しますか?" with Yes, No and Cancel.
MessageAnswer askSaveChangesAnswer();
// The crest factor one hundredth up or down, when it stays within 1.10..1.41.
bool stepCrestFactor(double& crest, int delta);

} // namespace ivra
