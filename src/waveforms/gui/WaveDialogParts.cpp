#include "waveforms/gui/WaveDialogParts.h"

#include "charts/gui/CPicCtl3.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/WaveGraphFeed.h"
#include "waveforms/gui/WaveTableView.h"

#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>

namespace ivra {

QLabel* labelFor(QWidget* buddy, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        descriptions.append(parts[i]);
    }
    return descriptions.join(QStringLiteral(";;"));
}

void copyPoints(const WaveTableView& view, const PointTableModel& points)
{
    const WaveTableView::Extent e = view.selectionExtent();
    const QStringList texts = points.copyTexts(e.firstRow, e.lastRow, e.firstColumn, e.lastColumn);
    QGuiApplication::clipboard()->setText(PointTableModel::clipboardText(texts));
}

void pastePoints(WaveTableView& view, PointTableModel& points)
{
    const QModelIndex current = view.currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QStringList texts = PointTableModel::clipboardTexts(QGuiApplication::clipboard()->text());
    points.paste(current.row(), current.column(), texts);
    view.setCurrentIndex(current);
}

void fillPoints(WaveTableView& view, PointTableModel& points)
{
    const QModelIndex current = view.currentIndex();
    if (!current.isValid()) {
        return;
    }
    const WaveTableView::Extent e = view.selectionExtent();
    const int end = current.row() == e.firstRow ? e.lastRow : e.firstRow;
    points.fill(e.firstRow, e.lastRow, points.cellText(current.row(), current.column()));
    view.setCurrentIndex(points.index(end, current.column()));
}

void showWavePoints(CPicCtl3& graph, PointTableModel& points, const wave::WavePoints& values)
{
    points.setPoints(values);
    redrawWave(graph, points);
}

void redrawWave(CPicCtl3& graph, const PointTableModel& points)
{
    loadWaveGraph(graph, points.points(), graph.ClientRect());
    graph.update();
}

void selectPointRow(WaveTableView& view, int n)
{
    const int row = std::clamp(n - 1, 0, wave::PointCount - 1);
    view.setFocus();
    view.showRow(row, n < 20 ? 0 : n - 11);
}

bool layOutOnResize(CPicCtl3& graph, const QObject* watched, const QEvent* event)
{
    if (watched != &graph || event->type() != QEvent::Resize) {
        return false;
    }
    graph.layer(0).SetPlotRect(graph.ClientRect(), 0.0);
    graph.update();
    return true;
}

QString editorCaption(const QString& fileName)
{
    const QString caption = str(wavetext::EditorCaption);
    return fileName.isEmpty() ? caption : caption + QStringLiteral(" - ") + fileName;
}

QString askWaveSavePath(QWidget* parent, const QString& proposed, const QString& filter)
{
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("arb"));
    if (!QFileInfo(proposed).isDir()) {
        dialog.selectFile(proposed);
    }
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

MessageAnswer askSaveChangesAnswer()
{
    return Notifier::instance().show(str(wavetext::SaveChangesQuestion), MessageIcon::Question,
                                     MessageButtons::YesNoCancel, MessageAnswer::Yes);
}

bool stepCrestFactor(double& crest, int delta)
{
    const double v = crest + 0.01 * delta;
    const int hundredths = num::toInt(num::fixed(v * 100, 0));
    if (hundredths < 110 || hundredths > 141) {
        return false;
    }
    crest = v;
    return true;
}

} // namespace ivra
