#pragma once
// The base of the transfer dialogs of the series other than the Mox
// (CSeqTransmitDlg, CSeqTransmitDlg2): the caption and texts from the
// dialog's table, a write box that starts with the repeat count (1 to 9999,
// with its up-down), the write and read buttons (OnWrite, OnRead; the write
// only while a document is open), the read box and the status rows below
// them. The dialog adds its own controls to the boxes.

#include "settings/gui/TransferDialog.h"

#include <functional>

class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace ivra {

class CEditTips;
class CMainDoc;
class UpDownButtons;

class SeriesTransmitDialog : public TransferDialog {
    Q_OBJECT
public:
    ~SeriesTransmitDialog() override;

    virtual void OnWrite() = 0;
    virtual void OnRead() = 0;

    QLineEdit* repeatEdit() const;
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* readButton() const { return m_read; }

protected:
    static constexpr int kMostRepeats = 9999;

    // dialog: the number of the dialog's texts (seriestext); activeDocument:
    // the frame's open document, or null.
    SeriesTransmitDialog(int dialog, std::function<void()> pump, std::function<CMainDoc*()> activeDocument,
                         QWidget* parent);

    // The dialog's text of a control or label (0: the caption).
    QString t(int control) const;
    // The open document, or null.
    CMainDoc* activeDocument() const;
    // The write box with the repeat count's row (row 0 of its grid: label,
    // edit, up-down).
    QGroupBox* makeWriteBox();
    QGridLayout* writeGrid() const;
    // A button of a box that is never the default button.
    QPushButton* actionButton(int textKey, QWidget* box);
    // The write button of the write box; the read box, and its button.
    QPushButton* makeWriteButton();
    QGroupBox* makeReadBox();
    QPushButton* makeReadButton();
    // The boxes above the status rows (withDetail: the second status line).
    void layOut(bool withDetail);

    // Shows a repeat count; one the box does not take (the Mox allows
    // 10000) as its default, 1.
    void showRepeat(int repeat);
    // The repeat count as the box holds it; false after the message.
    bool readRepeat(int& repeat) const;

    // Write and read as the transfer allows them (the dialog adds its own).
    void enableOwnControls(bool enable) override;

    CEditTips* m_repeat = nullptr;

private:
    int m_dialog;
    std::function<CMainDoc*()> m_activeDocument;
    UpDownButtons* m_repeatUpDown = nullptr;
    QGroupBox* m_writeBox = nullptr;
    QGroupBox* m_readBox = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
};

} // namespace ivra
