#pragma once
// The waveform-mismatch dialog: the user waveforms that the open sequence
// names but the instrument's slots do not hold, as the sequence-file reader
// listed them, and one button that writes them all into their slots. The
// frame builds it once and shows it modally for its command; each showing
// lists the entries anew.

#include <QDialog>

#include <functional>

class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace ivra {

class UserWaveSlots;
class WaveMismatchList;

class CWaveChk : public QDialog {
    Q_OBJECT
public:
    // slots gives the writer of the moment (the frame's settings may have
    // changed since the last showing); pump keeps the windows painting
    // during a value-by-value transfer.
    CWaveChk(WaveMismatchList& list, std::function<UserWaveSlots()> slots, std::function<void()> pump,
             QWidget* parent = nullptr);

    // One row per entry: slot number, waveform name, file.
    void FillList();
    // Writes every entry into its slot; written entries leave the list and
    // their rows at once.
    void OnTransfer();

    QTreeWidget* list() const { return m_list; }
    QPushButton* transferButton() const { return m_transfer; }
    QProgressBar* progressBar() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    WaveMismatchList& m_entries;
    std::function<UserWaveSlots()> m_slots;
    std::function<void()> m_pump;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_transfer = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace ivra
