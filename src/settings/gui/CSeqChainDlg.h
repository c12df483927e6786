#pragma once
// The chain transfer dialog of the Sov and Tiv supplies (dialog 159): the
// repeat count of each sequence of a chain and whether the chain starts
// again after its last one. The document holds one sequence, so only the
// first count takes input; the others and the chain flag are shown as
// stored. The work is ChainTransfer's; a write stores the first count
// (Repeat0) and the chain flag at once, and nothing is copied back on Close.

#include "settings/gui/TransferDialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ivra {

class CEditTips;
class CMainDoc;
class ChainTransfer;

class CSeqChainDlg : public TransferDialog {
    Q_OBJECT
public:
    struct Context {
        ChainTransfer* transfer = nullptr;
        std::function<CMainDoc*()> activeDocument;
        std::function<void()> pump;
    };

    CSeqChainDlg(int firstRepeat, int chainLoop, Context context, QWidget* parent = nullptr);
    ~CSeqChainDlg() override;

    void OnWrite();
    // The sequences with data when the dialog opened (the document holds one).
    int sequenceCount() const { return m_sequences; }

    QLineEdit* repeatEdit(int sequence) const; // sequence 1..8
    QCheckBox* chainCheck() const { return m_chain; }
    QPushButton* writeButton() const { return m_write; }

protected:
    void enableOwnControls(bool enable) override;

private:
    Context m_context;
    int m_sequences = 0;
    std::array<CEditTips*, 8> m_repeats{};
    QCheckBox* m_chain = nullptr;
    QPushButton* m_write = nullptr;
};

} // namespace ivra
