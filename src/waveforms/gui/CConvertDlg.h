#pragma once
// The text-data converter: one column of numbers from a text or CSV file,
// listed in a grid and drawn in the converter graph with a start and an end
// marker; the chosen range becomes 1024 points by linear interpolation,
// through the per-user work file "Conv.tmp", and on leaving the points are
// scaled into the sample range for the waveform editor. The editor keeps one
// converter and shows it modally for each import; its members live on from
// one showing to the next. The logic is TextConverter.

#include "charts/ChartHosts.h"
#include "controls/CResizeDlg.h"
#include "waveforms/TextConverter.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ivra {

class CPicCtl2;
class CStatusStaic;
class ConvDataModel;
class Profile;
class UpDownButtons;

class CConvertDlg : public CResizeDlg, public ConverterGraphHost {
    Q_OBJECT
public:
    // profile: where the placement is kept (may be null); bPos 1 restores it.
    CConvertDlg(Profile* profile, int bPos, QWidget* parent = nullptr);
    ~CConvertDlg() override;

    // ---- Set by the editor before each showing, read after it.
    QString m_strSource;
    int m_nStartLine = 1;
    int m_nColumn = 1;
    int m_bConverted = 0;
    int m_bFirstSize = 1;
    // ---- The data.
    int m_nCount = 0;
    QList<double> m_dData; // after a conversion, once left: scaled to the sample range
    double m_dDataMax = 0.0;
    double m_dDataMin = 0.0;
    double m_dPeak = 0.0;
    int m_nPeak = 0;
    TextConverter::Points m_dConv{};
    int m_nStart = 0;
    int m_nEnd = 0;
    QString m_strWorkFile;
    QString m_strTitle;

    // Shows the dialog: loads m_strSource; a failed load leaves only the
    // leave button usable.
    int exec() override;

    bool LoadTextData(const QString& path);
    bool LoadAndShow();
    bool CheckRanges();
    void OnUpdate();
    void OnConvert();
    // Leaving: after a conversion the ranges must pass and the data is scaled.
    void reject() override;

    // The samples the editor takes after a conversion.
    wave::WavePoints samples() const;

    // ---- What the converter graph calls back.
    double DataValue(int position) const override;
    int StartPosition() const override { return m_nStart; }
    int EndPosition() const override { return m_nEnd; }
    void MoveStartPosition(int p, const QColor& markerColor) override;
    void MoveEndPosition(int p, const QColor& markerColor) override;
    void SetStartLampColor(const QColor& color) override;
    void SetEndLampColor(const QColor& color) override;
    void SelectGridRow(int n) override;
    void OnStnDblclickStartPos();
    void OnStnDblclickEndPos();

    // ---- Controls (for tests).
    CPicCtl2* graph() const { return m_graph; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* yMaxEdit() const { return m_yMax; }
    QLineEdit* yMinEdit() const { return m_yMin; }
    QLineEdit* xMinEdit() const { return m_xMin; }
    QLineEdit* xMaxEdit() const { return m_xMax; }
    QLineEdit* startEdit() const { return m_start; }
    QLineEdit* endEdit() const { return m_end; }
    QLabel* startValueLabel() const { return m_startValue; }
    QLabel* endValueLabel() const { return m_endValue; }
    QPushButton* convertButton() const { return m_convert; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* backButton() const { return m_back; }
    UpDownButtons* startSpin() const { return m_startSpin; }
    UpDownButtons* endSpin() const { return m_endSpin; }
    UpDownButtons* yMaxSpin() const { return m_yMaxSpin; }
    UpDownButtons* yMinSpin() const { return m_yMinSpin; }
    QColor rowColor(int row) const;

protected:
    void okRequested(bool okHasFocus) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void build();
    void ShowData();
    void takeData(const QList<double>& values);
    // After a failed load: nothing of an earlier file stays (values, rows,
    // curve, markers, read-outs, ranges, caption); the grid is hidden.
    void clearData();
    void setEnabledControls(bool on);
    void layOutGraph();
    // Moves a marker to position p (its line to p's pixel column) and shows
    // it: the old row white, the new row in the marker's colour.
    void placeMarker(bool start, int p);
    void showRow(int row, bool focus);
    void stepPosition(bool start, int delta);

    Profile* m_profile;
    int m_bPos;
    ConvDataModel* m_model = nullptr;
    CPicCtl2* m_graph = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_yMax = nullptr;
    QLineEdit* m_yMin = nullptr;
    QLineEdit* m_xMin = nullptr;
    QLineEdit* m_xMax = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QLabel* m_dataMax = nullptr;
    QLabel* m_dataMin = nullptr;
    QLabel* m_startValue = nullptr;
    QLabel* m_endValue = nullptr;
    CStatusStaic* m_startLamp = nullptr;
    CStatusStaic* m_endLamp = nullptr;
    UpDownButtons* m_yMaxSpin = nullptr;
    UpDownButtons* m_yMinSpin = nullptr;
    UpDownButtons* m_xMinSpin = nullptr;
    UpDownButtons* m_xMaxSpin = nullptr;
    UpDownButtons* m_startSpin = nullptr;
    UpDownButtons* m_endSpin = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_back = nullptr;
    QList<QObject*> m_startLabels;
    QList<QObject*> m_endLabels;
};

} // namespace ivra
