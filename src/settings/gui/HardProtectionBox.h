#pragma once
// One block of instrument protection settings in a protection dialog: its
// fields (edits, switches, a choice as a combo box or radio buttons) over
// members of ProtectionSettings, and the two buttons that read the block from
// the instrument and write it there through its ProtectionRow. A successful
// read shows what the instrument holds; a successful read or write stores the
// block's settings into the frame at once, however the dialog ends, when the
// block is stored at once (else the dialog hands them over on OK). A failed
// one shows its message (the driver's, the instrument's reply, or the refused
// value) and leaves the fields and the frame as they were.

#include "config/ConfigSettings.h"
#include "settings/SeriesProtection.h"

#include <QGroupBox>
#include <QList>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ivra {

class UpDownButtons;

struct HardField {
    enum Kind { Real, Flag, Combo, Radios };
    Kind kind = Real;
    // Real, Flag, Combo: the control; its label is the dialog's text of it.
    // Radios: the buttons in the order of their values.
    QList<int> controls;
    double ProtectionSettings::*real = nullptr; // Real
    int ProtectionSettings::*integer = nullptr; // Flag, Combo, Radios
    int unit = 0;                               // Real: the dialog's key of its unit text
    QList<int> items;                           // Combo: the dialog's keys of its items
    bool editable = true;
    // Enabled only while this switch or choice (a field of the block) is not 0.
    int ProtectionSettings::*enabledBy = nullptr;
    int upDownMaximum = 0; // Real: an up-down stepping whole numbers from 0 to this
    // Flag: a change takes the dialog's values first (see
    // HardProtectionBox::setTakeValues) and is undone when they cannot be taken.
    bool takesValues = false;

    // A real of a control with the key of its unit; a switch of a control.
    static HardField ofReal(int control, double ProtectionSettings::*member, int unit);
    static HardField ofFlag(int control, int ProtectionSettings::*member);
};

struct HardBlock {
    int dialog = 0;
    int title = 0; // the dialog's key of the group's title
    QList<HardField> fields;
    int readButton = 1015; // controls of the buttons (their texts are the dialog's)
    int writeButton = 1076;
    int readMessage = 224; // shown after a successful read and write
    int writeMessage = 223;
    // A successful read or write stores the block into the frame at once,
    // however the dialog ends; otherwise the frame takes the block's values
    // only when the dialog is closed with OK (storeInto).
    bool storedAtOnce = true;
};

class HardProtectionBox : public QGroupBox {
    Q_OBJECT
public:
    // frame: the frame's settings, into which successful exchanges store
    // when the block is stored at once; the fields start from them.
    HardProtectionBox(HardBlock block, const ProtectionRow& row, ProtectionSettings& frame, QWidget* parent = nullptr);

    void OnRead();
    void OnWrite();

    // The block's values as the fields show them (after a successful read or
    // write: as the instrument holds them).
    const ProtectionSettings& values() const { return m_values; }
    // The value a switch or choice of the block shows now.
    int shownChoice(int ProtectionSettings::*member) const;
    // Takes the fields into values(); false (after the message) when an edit
    // holds no number.
    bool take();
    // Copies the block's settings as values() holds them into settings.
    void storeInto(ProtectionSettings& settings) const;
    bool storedAtOnce() const { return m_block.storedAtOnce; }
    // What a switch or choice whose field takes values runs first.
    void setTakeValues(std::function<bool()> take) { m_takeValues = std::move(take); }

    QPushButton* readButton() const { return m_read; }
    QPushButton* writeButton() const { return m_write; }

Q_SIGNALS:
    // The block's switches and choices show other values: the user changed
    // one, or the block shows what it read or is about to write.
    void choiceChanged();

private:
    struct Widgets {
        QLineEdit* edit = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* combo = nullptr;
        QList<QRadioButton*> radios;
        UpDownButtons* upDown = nullptr;
    };

    void fill();
    void followChoices();
    // A switch or choice of a field changed by the user.
    void changed(int field, QAbstractButton* button, bool on);

    HardBlock m_block;
    const ProtectionRow& m_row;
    ProtectionSettings& m_frame;
    ProtectionSettings m_values;
    QList<Widgets> m_widgets;
    QPushButton* m_read = nullptr;
    QPushButton* m_write = nullptr;
    std::function<bool()> m_takeValues;
};

} // namespace ivra
