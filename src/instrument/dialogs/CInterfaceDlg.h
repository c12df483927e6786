#pragma once
// The interface dialog: how the program reaches the instrument (RS-232C,
// GPIB, USB or LAN), with a VISA search for instruments present and a
// connection test that asks the instrument for its identity. Its older form
// (CInterfaceDlg1) is a variant of the same dialog.

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "instrument/dialogs/InterfaceDlgValues.h"
#include "instrument/dialogs/InterfaceSearch.h"
#include "instrument/link/CVisaUsb.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ivra {

class Profile;
class ProductList;

// What the main frame keeps for the dialog between openings.
struct InterfaceDlgMemory {
    QStringList foundUsb;
    QStringList foundLan;
    int serialIndex = -1;
    int lanIndex = -1;
    int gpibIndex = -1;
};

struct InterfaceDlgContext {
    int machineKind = 8;
    bool english = false;
    const ProductList* products = nullptr;
    const Profile* profile = nullptr; // resolves COM n for the path shown beside the port
    InterfaceDlgMemory* memory = nullptr;
    // Applies the trial settings to the link, asks "*IDN?" through the Mox
    // driver and puts the previous settings back: 1 / 0 / -1 and the reply.
    std::function<int(const InterfaceSettings& trial, QString& reply)> connectionTest;
    // Resets the run dialog's display when the dialog ends with OK.
    std::function<void()> resetRunDisplay;
};

// The current form, and the older one: a GPIB maker list bound to no value,
// the LAN address typed into an edit, no search, no adapter switch, and a
// connection test that only checks what was typed.
enum class InterfaceDlgForm { Current, Older };

class CInterfaceDlg : public OkButtonDialog {
    Q_OBJECT
public:
    CInterfaceDlg(const InterfaceSettings& settings, InterfaceDlgContext context, QWidget* parent = nullptr);
    ~CInterfaceDlg() override;

    // The values after OK ("Maker" is also valid after Cancel).
    InterfaceSettings settings() const;
    int maker() const { return m_values.maker; }

    void OnConnectionTest();
    void OnRatocToggle();
    bool OnOK();

    // For tests and accessibility.
    QRadioButton* choiceButton(int choice) const;
    QComboBox* serialBox() const { return m_serial; }
    QComboBox* lanBox() const { return m_lan; }
    QComboBox* gpibIdBox() const { return m_gpibId; }
    QComboBox* portBox() const { return m_port; }
    QLabel* portPathLabel() const { return m_portPath; }
    QPushButton* testButton() const { return m_test; }
    QComboBox* makerBox() const { return m_makerList; }
    QLineEdit* ipEdit() const { return m_ip; }
    bool ratocShown() const;
    InterfaceDlgForm form() const { return m_form; }

protected:
    CInterfaceDlg(InterfaceDlgForm form, const InterfaceSettings& settings, InterfaceDlgContext context,
                  QWidget* parent);
    void okRequested(bool okHasFocus) override;

private:
    void buildControls();
    void placeControls();
    void showOlderForm();
    QString ownText(int control) const;
    void runSearch();
    void updateControls();
    void valuesToControls();
    void controlsToValues();
    void showRatoc(bool ratoc);
    void updatePortPath();

    InterfaceDlgForm m_form;
    InterfaceSettings m_settings;
    InterfaceDlgValues m_values;
    InterfaceDlgContext m_context;
    InterfaceDlgMemory m_ownMemory;
    InterfaceSearchResult m_found;
    CVisaUsb m_visa; // the dialog's own transport, for the search only

    QButtonGroup* m_choice = nullptr;
    QRadioButton* m_radio[4] = {};
    QComboBox* m_port = nullptr;
    QLabel* m_portPath = nullptr;
    QCheckBox* m_speed = nullptr;
    QComboBox* m_address = nullptr;
    QLabel* m_gpibIdLabel = nullptr;
    QComboBox* m_gpibId = nullptr;
    QLabel* m_makerLabel = nullptr;
    QComboBox* m_makerList = nullptr;
    QLabel* m_ratocLabel = nullptr;
    QComboBox* m_product = nullptr;
    QComboBox* m_serial = nullptr;
    QComboBox* m_lan = nullptr;
    QLineEdit* m_ip = nullptr;
    QComboBox* m_makerNet = nullptr;
    QComboBox* m_addressNet = nullptr;
    QLabel* m_nodeLabel = nullptr;
    QComboBox* m_node = nullptr;
    QPushButton* m_test = nullptr;
};

} // namespace ivra
