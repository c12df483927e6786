#pragma once
// The transfer dialog of the Sov, Tiv, Duv3w, Narla, Kev and Zok series
// (dialog 142): the repeat count, the write of the sheet into the
// instrument's program and the read of a program into a new document. For
// the Narla it also offers the add-waveforms choice (only the waveforms the
// instrument lacks go to its banks) and a button that turns the waveform
// view's page. The work is SeriesTransfer's; the dialog shows its status (two
// lines) and progress. The frame hands in the add-waveforms choice and takes
// addWaves() back however the dialog ends.

#include "settings/gui/SeriesTransmitDialog.h"

#include <functional>

class QCheckBox;

namespace ivra {

class SeriesTransfer;

namespace views {
class WaveViewWriteInfo;
}

class CSeqTransmitDlg : public SeriesTransmitDialog {
    Q_OBJECT
public:
    struct Context {
        SeriesTransfer* transfer = nullptr;
        std::function<CMainDoc*()> activeDocument; // the frame's open document, or null
        DocumentHost host;                         // the read into a new document
        std::function<void()> pump;                // one round of waiting messages (the frame's); empty: Qt's
        int machineKind = 0;
        // The waveform view while it is open, else null (the Narla's page button).
        std::function<views::WaveViewWriteInfo*()> waveView;
    };

    CSeqTransmitDlg(int addWaves, Context context, QWidget* parent = nullptr);
    ~CSeqTransmitDlg() override;

    // The add-waveforms choice as check box 1201 holds it.
    int addWaves() const;

    void OnWrite() override;
    void OnRead() override;
    // Button 1174: the waveform view's other page.
    void OnWaveViewPage();

    QCheckBox* addWavesCheck() const { return m_addWaves; }
    QPushButton* pageButton() const { return m_page; }

protected:
    void enableOwnControls(bool enable) override;

private:
    void showPageMark(int page);
    void showStoredRepeat();

    Context m_context;
    QCheckBox* m_addWaves = nullptr;
    QPushButton* m_page = nullptr;
};

} // namespace ivra
