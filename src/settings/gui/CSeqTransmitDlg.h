#pragma once
// The transfer dialog of the Sov, Tiv, Duv3w, Narla, Kev and Zok series
// (dialog 142): the repeat count, the write of the sheet into the
// instrument's program and the read of a program into a new document. For
// the Narla it also offers the add-waveforms choice (only the waveforms the
// instrument lacks go to its banks) and a button that turns the waveform
// view's page. The work is SeriesTransfer's; the dialog shows its status (two
// lines) and progress. The frame hands in the add-waveforms choice and takes
// addWaves() back however the dialog ends.

#include "settings/gui/TransferDialog.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ivra {

class CEditTips;
class CMainDoc;
class SeriesTransfer;
class UpDownButtons;

namespace views {
class WaveViewWriteInfo;
}

class CSeqTransmitDlg : public TransferDialog {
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

    void OnWrite();
    void OnRead();
    // Button 1174: the waveform view's other page.
    void OnWaveViewPage();

    QLineEdit* repeatEdit() const;
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }
    QCheckBox* addWavesCheck() const { return m_addWaves; }
    QPushButton* pageButton() const { return m_page; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* readButton() const { return m_read; }

protected:
    void enableOwnControls(bool enable) override;

private:
    void showPageMark(int page);
    void showRepeat();

    Context m_context;
    CEditTips* m_repeat = nullptr;
    UpDownButtons* m_repeatUpDown = nullptr;
    QCheckBox* m_addWaves = nullptr;
    QPushButton* m_page = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
};

} // namespace ivra
