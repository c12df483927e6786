/*
 * Shared helpers for the waveform dialogs, and the common half of WaveEditorDlg. The clipboard
 * helpers find their cells through the WaveTableView's selection extent and anchor, and convert
 * texts through PointTableModel. New points go into the model first and the graph is redrawn from
 * the model. WaveEditorDlg forwards to these helpers and dereferences m_graph and m_pointView, so
 * a subclass must create both before any point method runs.
 */
#include "waveforms/gui/WaveDialogParts.h"

#include "charts/gui/CPicCtl3.h"
#include "controls/FileFilter.h"
#include "controls/WaitCursor.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "waveforms/ArbWaveKind.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CConvertDlg.h"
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

void copyPoints(const WaveTableView& view, const PointTableModel& points)
{
    // Only the texts inside the selection's bounding rows and columns go to the clipboard, joined
    // by PointTableModel::clipboardText.
    const WaveTableView::Extent e = view.selectionExtent();
    const QStringList texts = points.copyTexts(e.firstRow, e.lastRow, e.firstColumn, e.lastColumn);
    QGuiApplication::clipboard()->setText(PointTableModel::clipboardText(texts));
}

void pastePoints(WaveTableView& view, PointTableModel& points)
{
    const QModelIndex anchor = view.anchorIndex();
    // With no anchor and no current cell there is nowhere to paste, so the clipboard is never
    // read.
    if (!anchor.isValid()) {
        return;
    }
    const QStringList texts = PointTableModel::clipboardTexts(QGuiApplication::clipboard()->text());
    points.paste(anchor.row(), anchor.column(), texts);
    view.setCurrentIndex(anchor);
}

void fillPoints(WaveTableView& view, PointTableModel& points)
{
    const QModelIndex anchor = view.anchorIndex();
    if (!anchor.isValid()) {
        return;
    }
    // The anchor's text into every selected row; the far end stays current.
    const QModelIndex end = view.currentIndex();
    const WaveTableView::Extent e = view.selectionExtent();
    points.fill(e.firstRow, e.lastRow, points.cellText(anchor.row(), anchor.column()));
    // Example: anchor on row 5, selection on rows 5 to 9. If the current cell is on row 5 it moves
    // to row 9; if it is on row 9 it stays there. Either way it ends in the anchor's column.
    view.setCurrentIndex(points.index(end.row() == anchor.row() ? e.lastRow : end.row(), anchor.column()));
}

void showWavePoints(CPicCtl3& graph, PointTableModel& points, const wave::WavePoints& values)
{
    // The model is set first because redrawWave reads the points back from it.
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
    // Example: n = 50 selects row 49 with row 39 on top, and n = 5 selects row 4 with row 0 on
    // top. An n below 1 or above 1024 is clamped to the first or last row.
    const int row = std::clamp(n - 1, 0, wave::PointCount - 1);
    view.setFocus();
    view.showRow(row, n < 20 ? 0 : n - 11);
}

bool layOutOnResize(CPicCtl3& graph, const QObject* watched, const QEvent* event)
{
    if (watched != &graph || event->type() != QEvent::Resize) {
        return false;
    }
    // Only a resize of the graph itself lays layer 0 out again; any other event returns false
    // untouched.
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
    // A proposal that names a folder only sets where the dialog opens; any other proposal is also
    // offered as the file name.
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
    // The range test uses whole hundredths. Example: 1.40 with delta 1 gives 141 and is kept; 1.41
    // with delta 1 gives 142 and is refused, leaving crest unchanged.
    const int hundredths = num::toInt(num::fixed(v * 100, 0));
    if (hundredths < 110 || hundredths > 141) {
        return false;
    }
    crest = v;
    return true;
}

// ----- WaveEditorDlg ----------------------------------------------------------

WaveEditorDlg::WaveEditorDlg(ArbEditorContext context, ArbWaveFile::Layout layout, int kind, QWidget* parent)
    : CResizeDlg(parent), m_nKind(kind), m_context(std::move(context)), m_layout(layout),
      m_points(new PointTableModel(this))
{
}

const wave::WavePoints& WaveEditorDlg::points() const
{
    return m_points->points();
}

void WaveEditorDlg::RedrawFromGrid()
{
    redrawWave(*m_graph, *m_points);
}

void WaveEditorDlg::showPoints(const wave::WavePoints& points)
{
    showWavePoints(*m_graph, *m_points, points);
}

void WaveEditorDlg::setCaption()
{
    setWindowTitle(editorCaption(m_strFileName));
}

QChar WaveEditorDlg::separator() const
{
    return ArbWaveFile::separatorFor(m_context.ivx);
}

void WaveEditorDlg::prepareGraph()
{
    m_graph->pointReadout = 1;
    m_graph->rowSelection = 1;
    m_graph->compact = 1;
    m_graph->setRowHost(this);
}

void WaveEditorDlg::connectPointKeys()
{
    connect(m_pointView, &WaveTableView::copyKey, this, &WaveEditorDlg::OnCopy);
    connect(m_pointView, &WaveTableView::pasteKey, this, &WaveEditorDlg::OnPaste);
    connect(m_pointView, &WaveTableView::fillKey, this, &WaveEditorDlg::OnFillPaste);
}

void WaveEditorDlg::OnCopy()
{
    // Other kinds ignore the clipboard keys; paste and fill use the same guard.
    if (m_nKind == ArbWaveKind::Edited) {
        copyPoints(*m_pointView, *m_points);
    }
}

void WaveEditorDlg::OnPaste()
{
    if (m_nKind == ArbWaveKind::Edited) {
        pastePoints(*m_pointView, *m_points);
    }
}

void WaveEditorDlg::OnFillPaste()
{
    if (m_nKind == ArbWaveKind::Edited) {
        fillPoints(*m_pointView, *m_points);
    }
}

bool WaveEditorDlg::WriteWaveFile()
{
    const ArbWaveFile::WriteResult w =
        ArbWaveFile::write(m_strPath, record(), separator(), ArbWaveFile::ShapeKind::AsEdited, m_layout);
    // The result is reported whether or not the write succeeded, and only its ok flag goes back to
    // the caller.
    ArbWaveFile::report(w);
    return w.ok;
}

bool WaveEditorDlg::acceptSavePath(const QString& /*path*/)
{
    return true;
}

bool WaveEditorDlg::SaveAs(const QString& proposed)
{
    const QString path = askSavePath(proposed, qtFileFilter(str(wavetext::WaveFileFilter)));
    // A cancelled dialog gives an empty path; acceptSavePath lets a subclass refuse the name.
    if (path.isEmpty() || !acceptSavePath(path)) {
        return false;
    }
    m_strPath = path;
    if (!WriteWaveFile()) {
        return false;
    }
    // The file name and the modified flag change only after a successful write.
    m_strFileName = QFileInfo(path).fileName();
    m_bModified = 0;
    return true;
}

void WaveEditorDlg::showReadFile(const QString& path)
{
    // The controls are filled from the members and the kind's controls enabled before the points
    // are generated from those parameters.
    UpdateData(false);
    EnableKindControls();
    Generate();
    m_strFileName = QFileInfo(path).fileName();
    setCaption();
}

QString WaveEditorDlg::askImportPath()
{
    if (m_bModified != 0 && !askSaveChanges()) {
        return QString();
    }
    // Once the user may go on, the modified flag and the file name are cleared before the open
    // dialog, so cancelling it still leaves the editor without a file name.
    m_bModified = 0;
    m_strFileName.clear();
    setCaption();
    return askOpenPath(QString(), qtFileFilter(str(wavetext::TextFileFilter)));
}

bool WaveEditorDlg::importThrough(CConvertDlg& converter, const QString& path, int startLine, int column)
{
    converter.m_strSource = path;
    converter.m_nStartLine = startLine;
    converter.m_nColumn = column;
    runConverter(converter);
    // Only m_bConverted equal to 1 counts as a conversion; anything else leaves the points as they
    // were.
    if (converter.m_bConverted != 1) {
        return false;
    }
    // The wait cursor lasts while the converted samples fill the table and the graph.
    const WaitCursor wait;
    showPoints(converter.samples());
    return true;
}

void WaveEditorDlg::SelectGridRow(int n)
{
    selectPointRow(*m_pointView, n);
}

QString WaveEditorDlg::askOpenPath(const QString& startFolder, const QString& filter)
{
    return QFileDialog::getOpenFileName(this, QString(), startFolder, filter);
}

QString WaveEditorDlg::askSavePath(const QString& proposed, const QString& filter)
{
    return askWaveSavePath(this, proposed, filter);
}

int WaveEditorDlg::runConverter(CConvertDlg& converter)
{
    return converter.exec();
}

void WaveEditorDlg::okRequested(bool /*okHasFocus*/)
{
    // Enter in a number edit generates (its own return key); elsewhere nothing.
}

void WaveEditorDlg::reject()
{
    if (m_bModified != 0 && !mayClose()) {
        return;
    }
    CResizeDlg::reject();
}

void WaveEditorDlg::done(int result)
{
    // Every close through done writes the settings before the base class finishes.
    saveSettings();
    CResizeDlg::done(result);
}

bool WaveEditorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The resize result is ignored so that every event still reaches the base class filter.
    layOutOnResize(*m_graph, watched, event);
    return CResizeDlg::eventFilter(watched, event);
}

} // namespace ivra
