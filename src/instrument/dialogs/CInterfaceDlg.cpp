/*
 * Edits how the program reaches the instrument. The dialog copies the settings into
 * InterfaceDlgValues and shows them in the controls. updateControls reads the controls back into
 * the values and enables only the controls of the checked link choice: 0 COM port, 1 GPIB, 2
 * product and serial, 3 LAN. The current form runs a VISA search that fills the serial, LAN and
 * GPIB board combos and keeps what it found in an InterfaceDlgMemory between openings. The older
 * form lists fixed GPIB makers and has no search. Both the test and OK read the controls, check
 * the values and rewrite the controls before warning; settings() merges the values into the
 * original settings.
 */
#include "instrument/dialogs/CInterfaceDlg.h"

#include "config/ProductList.h"
#include "controls/ButtonHandler.h"
#include "controls/ComboEditName.h"
#include "instrument/link/BuiltinVisa.h"
#include "instrument/link/CRs232.h"
#include "instrument/link/LinkTypes.h"
#include "instrument/link/VisaResource.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace ivra {

namespace {

// The dialog's caption (0) and labels in the language in use; the older form
// has its own caption and test button and shares the other labels.
constexpr int kDialog = 137;
constexpr int kOlderDialog = 208;
constexpr int kTestButton = 1174;

// The GPIB makers of the older form's list, which carries no value.
const char* const kOlderMakers[] = {"National Instruments", "Interface",        "Contec",
                                    "Ratoc REX-5052",       "Ratoc REX-USB220", "Agilent 82357B USB/GPIB"};

// Item k holds number first + k, so the port list "COM1" to "COM9" puts COM1 at index 0, which is
// why updatePortPath adds 1.
QComboBox* numberList(QWidget* parent, int first, int last, const char* prefix = "")
{
    auto* box = new QComboBox(parent);
    for (int i = first; i <= last; ++i) {
        box->addItem(QString::fromLatin1(prefix) + num::sprintf("%d", i));
    }
    return box;
}

} // namespace

CInterfaceDlg::CInterfaceDlg(const InterfaceSettings& settings, InterfaceDlgContext context, QWidget* parent)
    : CInterfaceDlg(InterfaceDlgForm::Current, settings, std::move(context), parent)
{
}

CInterfaceDlg::CInterfaceDlg(InterfaceDlgForm form, const InterfaceSettings& settings, InterfaceDlgContext context,
                             QWidget* parent)
    : OkButtonDialog(parent), m_form(form), m_settings(settings), m_values(InterfaceDlgValues::fromSettings(settings)),
      m_context(std::move(context))
{
    // Without a caller's memory the dialog uses its own, so found resources are forgotten when it
    // closes. Later code dereferences memory without a check, relying on this.
    if (!m_context.memory) {
        m_context.memory = &m_ownMemory;
    }
    setWindowTitle(ownText(0));
    buildControls();
    placeControls();

    // Instrument list: the model names of the product list.
    if (m_context.products) {
        // Blank entries are skipped, so a combo index equals the product list index only when no
        // earlier entry is blank.
        for (int i = 0; i < ProductList::kCount; ++i) {
            if (!m_context.products->entry(i).trimmed().isEmpty()) {
                m_product->addItem(m_context.products->model(i));
            }
        }
    }
    // Kind 6 shows the node row and kind 3 the 9600 box; for other kinds those controls stay
    // hidden but are still read into the values.
    const int mk = m_context.machineKind;
    m_nodeLabel->setVisible(mk == 6);
    m_node->setVisible(mk == 6);
    m_speed->setVisible(mk == 3);
    // The older form enables the third choice only for kinds 5 and 6, and it never searches or
    // gets the adapter shortcut.
    if (m_form == InterfaceDlgForm::Older) {
        m_radio[2]->setEnabled(mk == 5 || mk == 6);
        showOlderForm();
        valuesToControls();
        updateControls();
        return;
    }
    m_radio[2]->setEnabled(mk == 5 || mk == 6 || mk == 8);
    // The adapter label replaces the GPIB board combo only for Mox in Japanese when the stored
    // maker is 5.
    showRatoc(mk == MachineKind::Mox && !m_context.english && m_values.maker == 5);
    valuesToControls();
    // The search runs after valuesToControls because it clears the combos and then sets their
    // texts itself. updateControls then reads those texts back into the values.
    runSearch();
    updateControls();

    // Ctrl+Shift+R switches between the adapter label and the board combo, subject to the
    // conditions in OnRatocToggle.
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
    connect(toggle, &QShortcut::activated, this, [this] { OnRatocToggle(); });
}

CInterfaceDlg::~CInterfaceDlg() = default;

QString CInterfaceDlg::ownText(int control) const
{
    // Only the caption and the test button differ between the forms; every other label is taken
    // from the current form's table.
    const bool own = m_form == InterfaceDlgForm::Older && (control == 0 || control == kTestButton);
    return str(StringTable::dialogKey(own ? kOlderDialog : kDialog, control));
}

void CInterfaceDlg::buildControls()
{
    m_choice = new QButtonGroup(this);
    // The button IDs 0 to 3 are the link choice values, so checkedId gives linkChoice directly.
    for (int i = 0; i < 4; ++i) {
        m_radio[i] = new QRadioButton(ownText(9011 + i), this);
        m_choice->addButton(m_radio[i], i);
    }
    // Every change of choice rereads all controls, not just the radio buttons.
    ButtonHandler::onChosen(m_choice, this, [this](int) { updateControls(); });

    m_port = numberList(this, 1, 9, "COM");
    m_port->setAccessibleName(QStringLiteral("COM"));
    m_portPath = new QLabel(this);
    m_portPath->setTextFormat(Qt::PlainText); // a profile value
    connect(m_port, &QComboBox::currentIndexChanged, this, [this](int) { updatePortPath(); });
    m_speed = new QCheckBox(QStringLiteral("9600"), this);

    m_address = numberList(this, 1, 14);
    m_address->setAccessibleName(ownText(9001));
    m_gpibIdLabel = new QLabel(ownText(9002), this);
    m_gpibId = new QComboBox(this);
    m_gpibId->setEditable(true);
    m_gpibIdLabel->setBuddy(m_gpibId);
    nameComboEdit(*m_gpibId);
    m_makerLabel = new QLabel(ownText(9003), this);
    m_makerList = new QComboBox(this);
    // Holds only the adapter entry until showOlderForm replaces it; the current form never shows
    // this list.
    m_makerList->addItem(QStringLiteral("Ratoc REX-USB220"));
    m_makerList->setAccessibleName(ownText(9004));
    m_makerList->hide();
    m_ratocLabel = new QLabel(QStringLiteral("Ratoc REX-USB220"), this);

    m_product = new QComboBox(this);
    m_product->setAccessibleName(ownText(9005));
    m_serial = new QComboBox(this);
    m_serial->setEditable(true);
    m_serial->setAccessibleName(ownText(9006));
    nameComboEdit(*m_serial);

    m_lan = new QComboBox(this);
    m_lan->setEditable(true);
    m_lan->setAccessibleName(ownText(9007));
    nameComboEdit(*m_lan);
    m_ip = new QLineEdit(this);
    m_ip->setMaxLength(15);
    m_ip->setAccessibleName(QStringLiteral("IpAddr"));
    m_ip->hide();
    // The network maker and address combos stay hidden and are never placed in a layout, yet their
    // indices still travel through the values.
    m_makerNet = new QComboBox(this);
    m_makerNet->addItem(QStringLiteral("Contec"));
    m_makerNet->setAccessibleName(QStringLiteral("MakerNet"));
    m_makerNet->hide();
    m_addressNet = numberList(this, 1, 14);
    m_addressNet->setAccessibleName(QStringLiteral("AddressNet"));
    m_addressNet->hide();

    m_nodeLabel = new QLabel(ownText(9008), this);
    // Node numbers start at 5, so index 0 is node 5.
    m_node = numberList(this, 5, 36);
    m_nodeLabel->setBuddy(m_node);

    m_test = new QPushButton(ownText(m_form == InterfaceDlgForm::Older ? kTestButton : 9009), this);
    m_test->setAutoDefault(false);
    connect(m_test, &QPushButton::clicked, this, [this] { OnConnectionTest(); });
}

void CInterfaceDlg::placeControls()
{
    const bool older = m_form == InterfaceDlgForm::Older;
    auto* grid = new QGridLayout;
    grid->addWidget(m_radio[0], 0, 0);
    grid->addWidget(m_port, 0, 1);
    grid->addWidget(m_portPath, 0, 2);
    grid->addWidget(m_speed, 0, 3);
    grid->addWidget(m_radio[1], 1, 0);
    grid->addWidget(m_address, 1, 1);
    if (older) {
        grid->addWidget(m_makerLabel, 1, 2);
        grid->addWidget(m_makerList, 1, 3);
    } else {
        grid->addWidget(m_gpibIdLabel, 1, 2);
        grid->addWidget(m_gpibId, 1, 3);
        grid->addWidget(m_makerLabel, 2, 2);
        grid->addWidget(m_ratocLabel, 2, 3);
    }
    grid->addWidget(m_radio[2], 3, 0);
    grid->addWidget(m_product, 3, 1);
    grid->addWidget(m_serial, 3, 2, 1, 2);
    grid->addWidget(m_radio[3], 4, 0);
    // In the older form the typed address takes the LAN row that the current form gives to the LAN
    // combo.
    grid->addWidget(older ? static_cast<QWidget*>(m_ip) : m_lan, 4, 1, 1, 3);
    grid->addWidget(m_nodeLabel, 5, 0);
    grid->addWidget(m_node, 5, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(ownText(9010), this);
    ok->setDefault(true);
    setOkButton(ok);
    setCancelButton(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_test);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QRadioButton* CInterfaceDlg::choiceButton(int choice) const
{
    // Out-of-range choices give null rather than indexing past the four buttons.
    return choice >= 0 && choice < 4 ? m_radio[choice] : nullptr;
}

bool CInterfaceDlg::ratocShown() const
{
    // isHidden reflects hide() and show() even before the dialog is on screen, where isVisible
    // would still be false.
    return !m_ratocLabel->isHidden();
}

void CInterfaceDlg::showRatoc(bool ratoc)
{
    // Shows either the label pair with the adapter name or the GPIB board pair, and enables only
    // the pair that is shown.
    m_makerLabel->setVisible(ratoc);
    m_makerLabel->setEnabled(ratoc);
    m_ratocLabel->setVisible(ratoc);
    m_ratocLabel->setEnabled(ratoc);
    m_gpibIdLabel->setVisible(!ratoc);
    m_gpibIdLabel->setEnabled(!ratoc);
    m_gpibId->setVisible(!ratoc);
    m_gpibId->setEnabled(!ratoc);
}

// The older form: the maker list shows the GPIB makers, the LAN address is
// typed; the board combo, the LAN combo and the adapter's labels are not there.
void CInterfaceDlg::showOlderForm()
{
    // Clearing first drops the adapter entry that buildControls added.
    m_makerList->clear();
    for (const char* maker : kOlderMakers) {
        m_makerList->addItem(QLatin1String(maker));
    }
    m_makerLabel->setBuddy(m_makerList);
    m_makerLabel->show();
    m_makerList->show();
    for (QWidget* absent : std::initializer_list<QWidget*>{m_gpibIdLabel, m_gpibId, m_ratocLabel, m_lan}) {
        absent->hide();
        absent->setEnabled(false);
    }
    // The typed address takes the accessible name the LAN combo has in the current form.
    m_ip->setAccessibleName(str(StringTable::dialogKey(kDialog, 9007)));
    m_ip->show();
}

void CInterfaceDlg::updatePortPath()
{
    m_portPath->setText(CRs232::portPath(m_port->currentIndex() + 1, m_context.profile));
}

void CInterfaceDlg::valuesToControls()
{
    const ControlRefresh refresh(this);
    // A choice with no button, such as -1, leaves the buttons as they were.
    if (QAbstractButton* b = m_choice->button(m_values.linkChoice)) {
        b->setChecked(true);
    }
    m_port->setCurrentIndex(m_values.portIndex);
    updatePortPath();
    m_speed->setChecked(m_values.speed != 0);
    m_address->setCurrentIndex(m_values.addressIndex);
    m_gpibId->setEditText(m_values.gpibId);
    m_product->setCurrentIndex(m_values.productIndex);
    m_serial->setEditText(m_values.serial);
    m_lan->setEditText(m_values.lanText);
    m_ip->setText(m_values.ipAddr);
    m_makerNet->setCurrentIndex(m_values.makerNetIndex);
    m_addressNet->setCurrentIndex(m_values.addressNetIndex);
    m_node->setCurrentIndex(m_values.nodeIndex);
}

void CInterfaceDlg::controlsToValues()
{
    // This is -1 when no radio button is checked.
    m_values.linkChoice = m_choice->checkedId();
    m_values.portIndex = m_port->currentIndex();
    m_values.speed = m_speed->isChecked() ? 1 : 0;
    m_values.addressIndex = m_address->currentIndex();
    m_values.gpibId = m_gpibId->currentText();
    // An empty product combo reports -1, which is stored as 0.
    m_values.productIndex = qMax(0, m_product->currentIndex());
    m_values.serial = m_serial->currentText();
    m_values.lanText = m_lan->currentText();
    m_values.ipAddr = m_ip->text();
    m_values.makerNetIndex = m_makerNet->currentIndex();
    m_values.addressNetIndex = m_addressNet->currentIndex();
    m_values.nodeIndex = m_node->currentIndex();
}

void CInterfaceDlg::updateControls()
{
    controlsToValues();
    const int choice = m_values.linkChoice;
    m_port->setEnabled(choice == 0);
    m_speed->setEnabled(choice == 0);
    m_makerList->setEnabled(choice == 1);
    m_address->setEnabled(choice == 1);
    // The board combo is enabled only for the GPIB choice while the adapter label is hidden.
    m_gpibId->setEnabled(choice == 1 && !ratocShown());
    m_product->setEnabled(choice == 2);
    m_serial->setEnabled(choice == 2);
    m_makerNet->setEnabled(choice == 3);
    m_ip->setEnabled(choice == 3);
    m_addressNet->setEnabled(choice == 3);
    m_lan->setEnabled(choice == 3);
}

void CInterfaceDlg::runSearch()
{
    // The built-in VISA lists the devices present and what the user has set up;
    // it never searches the network.
    QStringList configured;
    // The built-in VISA is told of resources the settings name. A host h becomes
    // "TCPIP::h::inst0::INSTR", and board b with address index 4 becomes "b::5::INSTR".
    if (visa::isValidHost(m_values.findLan.trimmed())) {
        configured << num::sprintf("TCPIP::%s::inst0::INSTR", m_values.findLan.trimmed());
    }
    if (visa::isUsbResource(m_values.findUsb.trimmed())) {
        configured << m_values.findUsb.trimmed();
    }
    if (visa::isValidGpibBoard(m_values.gpibId.trimmed())) {
        configured << num::sprintf("%s::%d::INSTR", m_values.gpibId.trimmed(), m_values.addressIndex + 1);
    }
    // Adds what earlier searches found; removeDuplicates keeps one copy of a resource named both
    // ways.
    configured << m_context.memory->foundUsb << m_context.memory->foundLan;
    configured.removeDuplicates();
    visa::BuiltinVisa::setConfiguredResources(configured);

    QStringList resources;
    if (!InterfaceSearch::run(m_visa, resources)) {
        return; // no VISA: the lists stay empty (the library's message was shown)
    }
    // The combos are emptied even when nothing is found, in which case m_found keeps the result of
    // an earlier search.
    m_serial->clear();
    m_lan->clear();
    m_gpibId->clear();
    if (!resources.isEmpty()) {
        // Remembered so the next opening offers these resources to the built-in VISA again.
        m_found = InterfaceSearch::classify(resources);
        m_context.memory->foundUsb = m_found.usbResources;
        m_context.memory->foundLan = m_found.lanResources;
        m_serial->addItems(m_found.serials);
        m_lan->addItems(m_found.hosts);
        m_gpibId->addItems(m_found.gpibBoards);
    }
    // Select what the settings name: the found USB resource (or its serial
    // number), the LAN host, the GPIB board.
    int usb = InterfaceSearch::matchIndex(m_found.usbResources, m_values.findUsb.trimmed());
    // The stored USB text may be a full resource or just a serial number, so both lists are tried.
    if (usb < 0) {
        usb = InterfaceSearch::matchIndex(m_found.serials, m_values.findUsb.trimmed());
    }
    const int lan = InterfaceSearch::matchIndex(m_found.hosts, m_values.findLan.trimmed());
    const int gpib = InterfaceSearch::matchIndex(m_found.gpibBoards, m_values.gpibId.trimmed());
    // A miss gives index -1, which clears the selection, and the edit text then falls back to the
    // value from the settings.
    m_serial->setCurrentIndex(usb);
    m_lan->setCurrentIndex(lan);
    m_gpibId->setCurrentIndex(gpib);
    m_serial->setEditText(usb >= 0 ? m_found.serials.at(usb) : m_values.serial);
    m_lan->setEditText(lan >= 0 ? m_found.hosts.at(lan) : m_values.lanText);
    m_gpibId->setEditText(gpib >= 0 ? m_found.gpibBoards.at(gpib) : m_values.gpibId);
}

InterfaceSettings CInterfaceDlg::settings() const
{
    // Starting from the original settings keeps every field the dialog does not edit.
    InterfaceSettings s = m_settings;
    m_values.toSettings(s);
    return s;
}

void CInterfaceDlg::OnConnectionTest()
{
    // The test uses what is on screen, not the values from the last update.
    controlsToValues();
    if (m_form == InterfaceDlgForm::Older) {
        // The older form checks what was typed and reaches no instrument.
        const QString problem = m_values.checkOlderForm();
        valuesToControls();
        Notifier::instance().warning(problem.isEmpty() ? str(354) : problem);
        return;
    }
    // Records where the typed serial, host and board sit in the found lists, or -1, for the next
    // opening.
    InterfaceDlgMemory& memory = *m_context.memory;
    memory.serialIndex = InterfaceSearch::matchIndex(m_found.serials, m_values.serial.trimmed());
    memory.lanIndex = InterfaceSearch::matchIndex(m_found.hosts, m_values.lanText.trimmed());
    memory.gpibIndex = InterfaceSearch::matchIndex(m_found.gpibBoards, m_values.gpibId.trimmed());
    const QString problem = m_values.check(InterfaceDlgValues::Purpose::ConnectionTest, m_found);
    // The controls are rewritten from the values before any message appears.
    valuesToControls();
    if (!problem.isEmpty()) {
        Notifier::instance().warning(problem);
        return;
    }
    QString reply;
    int result = 0;
    // Without a test callback the result stays 0 and the warning is shown; results 1 and -1 both
    // show the reply as information.
    if (m_context.connectionTest) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = m_context.connectionTest(settings(), reply);
        QApplication::restoreOverrideCursor();
    }
    if (result != 0) {
        Notifier::instance().information(reply);
    } else {
        Notifier::instance().warning(str(354));
    }
}

void CInterfaceDlg::OnRatocToggle()
{
    controlsToValues();
    // The switch works only in the current form, with the GPIB choice checked and Japanese display
    // names.
    if (m_form == InterfaceDlgForm::Older || m_values.linkChoice != static_cast<int>(LinkChoice::Gpib) ||
        m_context.english) {
        return;
    }
    // Maker 5 becomes 1 and any other maker becomes 5; only 5 shows the adapter label.
    m_values.maker = m_values.maker == 5 ? 1 : 5;
    showRatoc(m_values.maker == 5);
    updateControls();
}

bool CInterfaceDlg::OnOK()
{
    controlsToValues();
    // The older form checks only what was typed, and the current form checks against the search
    // result.
    const QString problem = m_form == InterfaceDlgForm::Older
                                ? m_values.checkOlderForm()
                                : m_values.check(InterfaceDlgValues::Purpose::Ok, m_found);
    if (!problem.isEmpty()) {
        valuesToControls();
        Notifier::instance().warning(problem);
        return false;
    }
    // The run display is reset only after the values pass the check, and before the dialog closes.
    if (m_context.resetRunDisplay) {
        m_context.resetRunDisplay();
    }
    accept();
    return true;
}

void CInterfaceDlg::okRequested(bool okHasFocus)
{
    // Unlike the console, Enter with focus elsewhere does nothing here.
    if (okHasFocus) {
        OnOK();
    }
}

} // namespace ivra
