#include "waveforms/gui/WaveDialogParts.h"

#include "waveforms/PointTableModel.h"
#include "waveforms/gui/WaveTableView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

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

} // namespace ivra
