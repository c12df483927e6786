/*
 * Shows a column of numbers read from a text file as a graph and a grid, lets the user pick X and
 * Y ranges and a start and end position marked by two lines, and converts the span between them
 * into a waveform. exec loads the source file into m_dData, which feeds the grid model, the
 * graph's point rows and the read-outs. placeMarker keeps the marker lines, the position edits,
 * the value labels, the grid's row colours and the grid's scroll position in step. Convert
 * resamples the span, writes it to a work file and reads it back, so the converted points become
 * the shown data; closing through reject then scales them to the Y range, and samples() hands them
 * to the caller. The window placement is restored at build only when bPos is 1, and it is saved on
 * every close that has a profile.
 */
#include "waveforms/gui/CConvertDlg.h"

#include "charts/gui/CPicCtl2.h"
#include "controls/CStatusStaic.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/WaveDialogParts.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

// The text of one of this dialog's controls, looked up by the control's number in the string
// table.
QString ownText(int control)
{
    return str(StringTable::dialogKey(179, control));
}

// Control numbers given to ownText for the spin buttons' accessible names and the grid's
// accessible name.
constexpr int kIncrease = 9005;
constexpr int kDecrease = 9006;
constexpr int kGridName = 9007;

// Profile key under which the window placement is restored and saved.
const QString kWindowWord = QStringLiteral("ConvDlg");
// Background of a row that no marker stands on, and the value rowColor returns for such rows.
const QColor kWhite(255, 255, 255);

} // namespace

// The data grid: one row per value, numbered from 0 in the row header, the
// value "%.3f", and the marker colours on the rows of the positions.
class ConvDataModel final : public QAbstractTableModel {
public:
    explicit ConvDataModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Replaces the rows with the first count values and drops every row colour, so markers must be
    // placed again after each load.
    void setValues(const QList<double>& values, int count)
    {
        beginResetModel();
        m_values = values.mid(0, count);
        m_colors.clear();
        endResetModel();
    }
    // Rows outside the data are ignored. Only the background role is reported as changed, so the
    // view repaints just that cell.
    void setRowColor(int row, const QColor& color)
    {
        if (row < 0 || row >= m_values.size()) {
            return;
        }
        m_colors.insert(row, color);
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::BackgroundRole});
    }
    QColor rowColor(int row) const { return m_colors.value(row, kWhite); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_values.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_values.size()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return num::fixed(m_values.at(index.row()), 3);
        }
        if (role == Qt::BackgroundRole && m_colors.contains(index.row())) {
            return m_colors.value(index.row());
        }
        if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        // The row header shows the section number itself, so rows read 0, 1, 2… and match the
        // positions in the edits.
        return orientation == Qt::Horizontal ? str(wavetext::DataHeading) : num::sprintf("%d", section);
    }

private:
    QList<double> m_values;
    QHash<int, QColor> m_colors;
};

CConvertDlg::CConvertDlg(Profile* profile, int bPos, QWidget* parent)
    : CResizeDlg(parent), m_profile(profile), m_bPos(bPos)
{
    // The whole dialog is laid out here, once; exec only loads data into it.
    build();
}

CConvertDlg::~CConvertDlg() = default;

void CConvertDlg::build()
{
    setWindowTitle(ownText(0));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* layout = new QGridLayout(this);

    m_graph = new CPicCtl2(this);
    m_graph->setObjectName(QStringLiteral("graph1039"));
    m_graph->setMinimumSize(420, 260);
    m_graph->setHost(this);
    m_graph->pointReadout = 1;
    layout->addWidget(m_graph, 1, 0, 1, 3);

    m_model = new ConvDataModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid1146"));
    m_grid->setModel(m_model);
    m_grid->setAccessibleName(ownText(kGridName));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setMinimumWidth(150);
    m_grid->setCornerButtonEnabled(false);
    // The table's corner button is one of its direct child buttons and gets the grid's accessible
    // name too.
    for (QAbstractButton* corner : m_grid->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner->setAccessibleName(ownText(kGridName));
    }
    layout->addWidget(m_grid, 0, 3, 3, 1);

    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(90);
        return e;
    };
    const auto upDown = [this](QLineEdit* e, std::function<void(int)> handler) {
        auto* spin = new UpDownButtons(e, 0, 0, ownText(kIncrease), ownText(kDecrease), this);
        spin->setStepHandler(std::move(handler));
        return spin;
    };
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) {
            h->addWidget(w);
        }
        h->addStretch(1);
        return h;
    };

    // The Y range above the graph.
    m_yMax = edit("edit1180");
    // stepYMax works from the current text and the data's peak. An empty result means no step is
    // possible, and the text is left as it was.
    m_yMaxSpin = upDown(m_yMax, [this](int delta) {
        if (const QString t = TextConverter::stepYMax(m_yMax->text(), delta, m_dPeak); !t.isEmpty()) {
            m_yMax->setText(t);
        }
    });
    // The read-outs stay empty until data is loaded.
    m_dataMax = new QLabel(this);
    m_dataMax->setTextFormat(Qt::PlainText);
    layout->addLayout(row({labelFor(m_yMax, ownText(1180), this), m_yMax, m_yMaxSpin, m_dataMax}), 0, 0, 1, 3);

    // The Y minimum, the X range and the positions below it.
    auto* bottom = new QGridLayout;
    m_yMin = edit("edit1182");
    m_yMinSpin = upDown(m_yMin, [this](int delta) {
        if (const QString t = TextConverter::stepYMin(m_yMin->text(), delta, m_dPeak); !t.isEmpty()) {
            m_yMin->setText(t);
        }
    });
    m_dataMin = new QLabel(this);
    m_dataMin->setTextFormat(Qt::PlainText);
    bottom->addLayout(row({labelFor(m_yMin, ownText(1182), this), m_yMin, m_yMinSpin, m_dataMin}), 0, 0);

    // X edits take digits only, so a negative or fractional bound cannot be typed in.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Each X step clamps to 0..count-1. With no data, max(0, -1) gives 0, so the edit stays at 0;
    // with 1024 values, 1023 + 1 stays 1023.
    const auto xStep = [this](QLineEdit* e) {
        return [this, e](int delta) {
            const long long v = num::toLongLong(e->text()) + delta;
            e->setText(num::sprintf("%lld", std::clamp<long long>(v, 0, std::max(0, m_nCount - 1))));
        };
    };
    m_xMin = edit("edit1186");
    m_xMin->setValidator(digits);
    m_xMinSpin = upDown(m_xMin, xStep(m_xMin));
    m_xMax = edit("edit1188");
    m_xMax->setValidator(digits);
    m_xMaxSpin = upDown(m_xMax, xStep(m_xMax));
    bottom->addLayout(row({labelFor(m_xMin, ownText(1186), this), m_xMin, m_xMinSpin}), 1, 0);
    bottom->addLayout(row({labelFor(m_xMax, ownText(1188), this), m_xMax, m_xMaxSpin}), 1, 1);

    m_start = edit("edit1190");
    m_startSpin = upDown(m_start, [this](int delta) { stepPosition(true, delta); });
    m_startValue = new QLabel(this);
    m_startValue->setTextFormat(Qt::PlainText);
    m_startLamp = new CStatusStaic(this);
    m_startLamp->setFixedSize(16, 16);
    m_end = edit("edit1192");
    m_endSpin = upDown(m_end, [this](int delta) { stepPosition(false, delta); });
    m_endValue = new QLabel(this);
    m_endValue->setTextFormat(Qt::PlainText);
    m_endLamp = new CStatusStaic(this);
    m_endLamp->setFixedSize(16, 16);
    QLabel* startLabel = labelFor(m_start, ownText(1199), this);
    QLabel* endLabel = labelFor(m_end, ownText(1200), this);
    bottom->addLayout(row({startLabel, m_start, m_startSpin, m_startValue, m_startLamp}), 2, 0);
    bottom->addLayout(row({endLabel, m_end, m_endSpin, m_endValue, m_endLamp}), 2, 1);
    // A double-click on a position's label or value shows its grid row.
    for (QLabel* label : {startLabel, m_startValue, endLabel, m_endValue}) {
        label->installEventFilter(this);
    }
    m_startLabels = {startLabel, m_startValue};
    m_endLabels = {endLabel, m_endValue};
    layout->addLayout(bottom, 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    m_convert = new QPushButton(ownText(1194), this);
    m_update = new QPushButton(ownText(1174), this);
    m_back = new QPushButton(ownText(2), this);
    // No button becomes default by focus alone; Update is made the sole default, and Enter is also
    // routed to it through okRequested.
    for (QPushButton* b : {m_convert, m_update, m_back}) {
        b->setAutoDefault(false);
    }
    m_update->setDefault(true);
    connect(m_convert, &QPushButton::clicked, this, &CConvertDlg::OnConvert);
    connect(m_update, &QPushButton::clicked, this, &CConvertDlg::OnUpdate);
    connect(m_back, &QPushButton::clicked, this, &CConvertDlg::reject);
    buttons->addStretch(1);
    buttons->addWidget(m_convert);
    buttons->addWidget(m_update);
    buttons->addWidget(m_back);
    layout->addLayout(buttons, 3, 0, 1, 4);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    OnInitDialog();
    AddControl(m_graph, AnchorKind::Stretch, AnchorKind::Stretch, AnchorKind::Stretch, AnchorKind::Stretch);
    // The layout places the controls; the base keeps the minimum size and the grip.
    m_graph->SetupChart();
    // The placement is restored only when asked for with bPos 1, but done saves it whenever a
    // profile exists.
    if (m_bPos == 1 && m_profile != nullptr) {
        RestorePlacement(*m_profile, kWindowWord);
    }
}

int CConvertDlg::exec()
{
    // Makes the first resize after opening skip its relayout, since ShowData has just laid the
    // graph out.
    m_bFirstSize = 1;
    const bool loaded = LoadAndShow();
    // With a failed load, every edit, spin and action button stays disabled and only Back is
    // usable.
    setEnabledControls(loaded);
    // The lamps take the colours of the first and last marker lines, the same colours placeMarker
    // gives the grid rows.
    m_startLamp->SetColor(m_graph->colorLineY1);
    m_endLamp->SetColor(m_graph->colorLineY3);
    return CResizeDlg::exec();
}

void CConvertDlg::setEnabledControls(bool on)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_convert, m_update, m_xMin, m_xMax, m_yMin, m_yMax, m_start, m_end,
                                         m_xMinSpin, m_xMaxSpin, m_yMinSpin, m_yMaxSpin, m_startSpin, m_endSpin}) {
        w->setEnabled(on);
    }
}

bool CConvertDlg::LoadTextData(const QString& path)
{
    // The notice is shown even when the load succeeds. A failed load empties the editor before its
    // message is shown, so no stale data stays on screen.
    const TextConverter::Load load = TextConverter::load(path, m_nStartLine, m_nColumn);
    if (!load.notice.isEmpty()) {
        Notifier::instance().warning(load.notice);
    }
    if (!load.ok) {
        clearData();
        Notifier::instance().show(load.message, load.icon, MessageButtons::Ok, MessageAnswer::Ok);
        return false;
    }
    takeData(load.values);
    m_grid->setVisible(true);
    return true;
}

void CConvertDlg::clearData()
{
    m_dData.clear();
    m_nCount = 0;
    m_dDataMax = 0.0;
    m_dDataMin = 0.0;
    m_dPeak = 0.0;
    m_nPeak = 0;
    m_nStart = 0;
    m_nEnd = 0;
    m_model->setValues(m_dData, 0);
    m_grid->setVisible(false);
    m_graph->pointCount = 0;
    m_graph->markersShown = 0;
    m_graph->layer.RemoveAllSteps();
    m_graph->update();
    for (QLabel* readOut : {m_dataMax, m_dataMin, m_startValue, m_endValue}) {
        readOut->clear();
    }
    for (QLineEdit* e : {m_xMin, m_xMax, m_yMin, m_yMax, m_start, m_end}) {
        e->clear();
    }
    m_strTitle.clear();
    setWindowTitle(ownText(0));
}

void CConvertDlg::takeData(const QList<double>& values)
{
    // With no values, minmax_element returns end for both, and the minimum and maximum fall back
    // to 0.0.
    m_dData = values;
    m_nCount = static_cast<int>(m_dData.size());
    const auto [lo, hi] = std::minmax_element(m_dData.cbegin(), m_dData.cend());
    m_dDataMin = lo == m_dData.cend() ? 0.0 : *lo;
    m_dDataMax = hi == m_dData.cend() ? 0.0 : *hi;
    m_model->setValues(m_dData, m_nCount);
}

bool CConvertDlg::LoadAndShow()
{
    {
        // The wait cursor is scoped so that it ends before the title is set. On failure the title
        // stays as clearData left it.
        const WaitCursor wait;
        if (!LoadTextData(m_strSource)) {
            return false;
        }
        ShowData();
    }
    m_strTitle = str(wavetext::ConverterCaption) + QStringLiteral(" - ") + QFileInfo(m_strSource).fileName();
    setWindowTitle(m_strTitle);
    return true;
}

void CConvertDlg::ShowData()
{
    const int n = m_nCount;
    m_xMin->setText(QStringLiteral("0"));
    m_xMax->setText(num::sprintf("%d", n - 1));
    // The Y range is made symmetric around 0 from the data's peak, and the Y edits and the graph's
    // value range both start at ±peak.
    m_dPeak = TextConverter::peakOf(m_dDataMax, m_dDataMin);
    m_nPeak = static_cast<int>(TextConverter::truncated(m_dPeak));
    m_yMax->setText(num::fixed(m_dPeak, 3));
    m_yMin->setText(num::fixed(-m_dPeak, 3));
    m_dataMax->setText(num::sprintf("(%.3f)", m_dDataMax));
    m_dataMin->setText(num::sprintf("(%.3f)", m_dDataMin));

    m_graph->pointCount = n;
    for (int i = 0; i < n; ++i) {
        // Every value becomes a graph point row with step time 1 and kind 0, written with three
        // decimals as the grid shows them.
        ConvPointRow& p = m_graph->point(i);
        p.value = num::fixed(m_dData.at(i), 3);
        p.stepTime = QStringLiteral("1");
        p.kind = QStringLiteral("0");
    }
    AxisRange& range = m_graph->layer.range;
    range.valueMax = m_dPeak;
    range.valueMin = -m_dPeak;
    range.timeMin = 0.0;
    // The time range ends at n while the X edit ends at n - 1.
    range.timeMax = n;
    // The data is loaded once without markers. It is then loaded again after markers are switched
    // on and the plot rectangle is laid out, and only that second load's markers are read below.
    m_graph->LoadData(0, 0, 0);
    m_graph->markersShown = 1;
    layOutGraph();
    m_graph->LoadData(0, 0, 0);

    // The positions where the new markers stand.
    const CLine* first = m_graph->layer.FirstMarker();
    const CLine* last = m_graph->layer.LastMarker();
    // Missing markers put both positions at 0.
    placeMarker(true, first ? static_cast<int>(first->endTime) : 0);
    placeMarker(false, last ? static_cast<int>(last->endTime) : 0);
    m_graph->update();
}

void CConvertDlg::layOutGraph()
{
    // The client rectangle is taken afresh so that the plot fits the graph's current size;
    // resizeEvent and OnUpdate depend on this.
    m_graph->clientRect = m_graph->ClientRect();
    m_graph->layer.SetPlotRect(m_graph->clientRect, 0.0);
}

void CConvertDlg::placeMarker(bool start, int p)
{
    CLine* marker = start ? m_graph->layer.FirstMarker() : m_graph->layer.LastMarker();
    if (marker != nullptr) {
        // The marker's time and the x of all its points move together, so the line is drawn at
        // TimeToX(p).
        marker->endTime = p;
        const int x = m_graph->layer.TimeToX(p);
        for (QPoint& q : marker->points) {
            q.setX(x);
        }
    }
    if (start) {
        MoveStartPosition(p, m_graph->colorLineY1);
    } else {
        MoveEndPosition(p, m_graph->colorLineY3);
    }
}

void CConvertDlg::MoveStartPosition(int p, const QColor& markerColor)
{
    // The old row is whitened before the new one is coloured, so a move to the same position
    // leaves the row coloured.
    m_model->setRowColor(m_nStart, kWhite);
    m_nStart = p;
    m_start->setText(num::sprintf("%d", p));
    m_startValue->setText(num::sprintf("Y= %.3f", DataValue(p)));
    m_model->setRowColor(p, markerColor);
    // The grid scroll reads the edit just written, so the text must be set first.
    OnStnDblclickStartPos();
}

void CConvertDlg::MoveEndPosition(int p, const QColor& markerColor)
{
    m_model->setRowColor(m_nEnd, kWhite);
    m_nEnd = p;
    m_end->setText(num::sprintf("%d", p));
    m_endValue->setText(num::sprintf("Y= %.3f", DataValue(p)));
    m_model->setRowColor(p, markerColor);
    OnStnDblclickEndPos();
}

QColor CConvertDlg::rowColor(int row) const
{
    return m_model->rowColor(row);
}

double CConvertDlg::DataValue(int position) const
{
    // Positions outside the data read as 0.0 rather than failing.
    return position >= 0 && position < m_dData.size() ? m_dData.at(position) : 0.0;
}

void CConvertDlg::SetStartLampColor(const QColor& color)
{
    m_startLamp->SetColor(color);
    m_startLamp->update();
}

void CConvertDlg::SetEndLampColor(const QColor& color)
{
    m_endLamp->SetColor(color);
    m_endLamp->update();
}

void CConvertDlg::showRow(int row, bool focus)
{
    if (focus) {
        // Focus is given before the range check, so an out-of-range row still focuses the grid
        // without moving it.
        m_grid->setFocus();
    }
    const int r = row - 1; // rows are counted from 1, the model from 0
    if (r < 0 || r >= m_model->rowCount()) {
        return;
    }
    m_grid->setCurrentIndex(m_model->index(r, 0));
    // Rows below 20 scroll to the top. Otherwise the view is asked to start 11 rows above: for row
    // 50, the scroll bar is set to 39, capped at its maximum.
    const int top = row < 20 ? 0 : row - 11;
    m_grid->verticalScrollBar()->setValue(std::min(top, m_grid->verticalScrollBar()->maximum()));
}

void CConvertDlg::SelectGridRow(int n)
{
    showRow(n, true);
}

void CConvertDlg::OnStnDblclickStartPos()
{
    // The edit holds a 0-based position, and showRow counts from 1, hence + 1.
    showRow(static_cast<int>(num::toLongLong(m_start->text())) + 1, false);
}

void CConvertDlg::OnStnDblclickEndPos()
{
    showRow(static_cast<int>(num::toLongLong(m_end->text())) + 1, false);
}

void CConvertDlg::stepPosition(bool start, int delta)
{
    const long long now = num::toLongLong((start ? m_start : m_end)->text());
    // For example, with 1024 values, an edit reading 0 stepped by -1 stays at 0.
    const int p = static_cast<int>(std::clamp<long long>(now + delta, 0, std::max(0, m_nCount - 1)));
    placeMarker(start, p);
    m_graph->update();
}

bool CConvertDlg::CheckRanges()
{
    TextConverter::Ranges r;
    r.xMin = num::toDouble(m_xMin->text());
    r.xMax = num::toDouble(m_xMax->text());
    r.yMin = num::toDouble(m_yMin->text());
    r.yMax = num::toDouble(m_yMax->text());
    r.start = num::toLongLong(m_start->text());
    r.end = num::toLongLong(m_end->text());
    // All six edits are checked together against the data count. An empty problem text means every
    // range is acceptable.
    const QString problem = TextConverter::rangeProblem(r, m_nCount);
    if (!problem.isEmpty()) {
        Notifier::instance().warning(problem);
        return false;
    }
    return true;
}

void CConvertDlg::OnUpdate()
{
    if (!CheckRanges()) {
        return;
    }
    const WaitCursor wait;
    AxisRange& range = m_graph->layer.range;
    range.timeMin = num::toDouble(m_xMin->text());
    range.timeMax = num::toDouble(m_xMax->text());
    range.valueMin = num::toDouble(m_yMin->text());
    range.valueMax = num::toDouble(m_yMax->text());
    layOutGraph();
    // The graph is reloaded with the edited ranges, then the markers are put back at the positions
    // the edits hold, since a reload may redraw them elsewhere.
    m_graph->LoadData(0, 0, 0);
    placeMarker(true, static_cast<int>(num::toLongLong(m_start->text())));
    placeMarker(false, static_cast<int>(num::toLongLong(m_end->text())));
    m_graph->update();
}

void CConvertDlg::OnConvert()
{
    if (!CheckRanges()) {
        return;
    }
    const int s = static_cast<int>(num::toLongLong(m_start->text()));
    const int e = static_cast<int>(num::toLongLong(m_end->text()));
    // The question names the span and its length, e.g. start 10 and end 1033 give 1033 - 10 + 1 =
    // 1024 points.
    const QString question = num::sprintf(str(wavetext::ConvertQuestion).toUtf8().constData(), s, e, e - s + 1);
    if (Notifier::instance().show(question, MessageIcon::Information, MessageButtons::OkCancel, MessageAnswer::Ok) !=
        MessageAnswer::Ok) {
        return;
    }
    const WaitCursor wait;
    const QString workFile = TextConverter::workFilePath();
    const TextConverter::Points converted = TextConverter::resample(m_dData, s, e);
    // The work file's folder is created first. Either a folder or a write failure stops the
    // conversion before any state changes.
    if (!QDir().mkpath(QFileInfo(workFile).path()) ||
        !text::writeLines(workFile, TextConverter::workLines(converted)).ok) {
        Notifier::instance().error(str(wavetext::WorkFileFailed));
        return;
    }
    // The points as the work file holds them, three decimals.
    const TextConverter::Load back = TextConverter::load(workFile, 1, 1);
    if (!back.ok) {
        Notifier::instance().show(back.message, back.icon, MessageButtons::Ok, MessageAnswer::Ok);
        return;
    }
    m_dConv = converted;
    m_strWorkFile = workFile;
    // Later reloads of the work file must start at its first line and column, not at the source
    // file's settings.
    m_nStartLine = 1;
    m_nColumn = 1;
    m_bConverted = 1;
    takeData(back.values);
    ShowData();
    // After conversion the markers span the whole waveform, from 0 to the last point.
    placeMarker(true, 0);
    placeMarker(false, wave::PointCount - 1);
    m_graph->update();
    setWindowTitle(m_strTitle + QStringLiteral(" (") + str(wavetext::ConvertedWave) + u')');
}

wave::WavePoints CConvertDlg::samples() const
{
    return TextConverter::toSamples(m_dData);
}

void CConvertDlg::reject()
{
    // Converted data is scaled to the Y edits on leaving. Invalid ranges keep the dialog open, and
    // the refused value is reported.
    if (m_bConverted != 0) {
        if (!CheckRanges()) {
            return;
        }
        const double yMax = num::toDouble(m_yMax->text());
        const double yMin = num::toDouble(m_yMin->text());
        const QList<double> scaled = TextConverter::scale(m_dData, yMin, yMax);
        // The scaled values overwrite m_dData in place, which is what samples() then returns.
        std::copy(scaled.cbegin(), scaled.cend(), m_dData.begin());
    }
    CResizeDlg::reject();
}

void CConvertDlg::okRequested(bool /*okHasFocus*/)
{
    // Enter applies the ranges, as the default button "更新" does.
    OnUpdate();
}

void CConvertDlg::resizeEvent(QResizeEvent* event)
{
    CResizeDlg::resizeEvent(event);
    // Skipped once after exec; every later resize lays the plot out again for the new size.
    if (m_bFirstSize == 0) {
        layOutGraph();
        m_graph->update();
    }
    m_bFirstSize = 0;
}

bool CConvertDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (m_startLabels.contains(watched)) {
            OnStnDblclickStartPos();
        } else if (m_endLabels.contains(watched)) {
            OnStnDblclickEndPos();
        }
    }
    // The event is always passed on, so the labels keep their normal handling.
    return CResizeDlg::eventFilter(watched, event);
}

void CConvertDlg::done(int result)
{
    if (m_profile != nullptr) {
        // Saved on every close, accepted or not, whenever a profile was given, independent of
        // bPos.
        SavePlacement(*m_profile, kWindowWord);
    }
    CResizeDlg::done(result);
}

} // namespace ivra
