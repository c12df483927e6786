/*
 * Routes the program's single instrument link to one of several transports, chosen by the linkKind
 * setting: an RS-232C port, a VISA session, or a GPIB board transport from GpibBoards, all held in
 * one Transports block. A settings change that really differs bumps a generation counter. Open
 * pushes the settings into every transport and opens either a VISA resource or the selected
 * transport, then sends the machine kind's first and set-up commands. It also remembers whether
 * the alternate path was used, so later calls reach the same transport. Reads run through
 * LinkWaiter with m_waiting set, and any link call made meanwhile fails with the busy message.
 * Failures of the link itself go to m_linkError, and m_linkErrorCurrent says whether it or the
 * transport's own error is the one to report.
 */
#include "instrument/link/CInterface.h"

#include "instrument/link/CRs232.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/GpibBoards.h"
#include "instrument/link/LinkTexts.h"
#include "instrument/link/VisaResource.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {

namespace {
// Pause in milliseconds before and after the VISA block write in WriteBytesPaced.
constexpr int kPacedWaitMs = 2000;
}

// Defined only here, so the header only names it; all three transports live as long as the
// CInterface that owns them.
struct CInterface::Transports {
    CRs232 rs232;
    CVisaUsb visa;
    GpibBoards boards;
};

CInterface::CInterface() : m_t(std::make_unique<Transports>())
{
}

CInterface::~CInterface() = default;

CRs232& CInterface::rs232()
{
    return m_t->rs232;
}

CVisaUsb& CInterface::visa()
{
    return m_t->visa;
}

void CInterface::setSettings(const Settings& settings)
{
    // Only a real change bumps m_generation, so assigning equal settings does not make drivers
    // recheck the instrument's identity.
    if (!(settings == m_settings)) {
        m_settings = settings;
        ++m_generation;
    }
}

void CInterface::setLinkKind(int kind)
{
    // Like the other single-field setters, this copies the whole Settings and goes through
    // setSettings, so the generation rule holds for every field.
    setField(&Settings::linkKind, kind);
}

void CInterface::setAddress(int address)
{
    setField(&Settings::address, address);
}

void CInterface::setMachineKind(int kind)
{
    setField(&Settings::machineKind, kind);
}

void CInterface::setBaudFlag(int flag)
{
    setField(&Settings::baudFlag, flag);
}

void CInterface::setFindUsb(const QString& text)
{
    setField(&Settings::findUsb, text);
}

void CInterface::setFindLan(const QString& text)
{
    setField(&Settings::findLan, text);
}

void CInterface::setGpibId(const QString& text)
{
    setField(&Settings::gpibId, text);
}

void CInterface::setSpareSerial(const QString& text)
{
    setField(&Settings::spareSerial, text);
}

// The profile goes only to the RS-232C transport and is not part of Settings, so setting it never
// changes the generation.
void CInterface::setProfile(const Profile* profile)
{
    m_t->rs232.setProfile(profile);
}

bool CInterface::knownKind() const
{
    // Accepts exactly the eight values the switch in current handles; anything else would be cast
    // to LinkKind and end in the null return.
    return m_settings.linkKind >= 0 && m_settings.linkKind <= 7;
}

LinkTransport* CInterface::current(bool alternate) const
{
    // alternate matters only for the two kinds with a second transport: the NI board for VisaGpib
    // and ContecNet for SiclGpib. Every other kind ignores it.
    switch (static_cast<LinkKind>(m_settings.linkKind)) {
    case LinkKind::Rs232:
        return &m_t->rs232;
    case LinkKind::VisaGpib:
        return alternate ? m_t->boards.transport(GpibBoards::Ni) : &m_t->visa;
    case LinkKind::InterfaceGpib:
        return m_t->boards.transport(GpibBoards::InterfaceCorp);
    case LinkKind::ContecGpib:
        return m_t->boards.transport(GpibBoards::Contec);
    case LinkKind::RatocGpib:
        return m_t->boards.transport(GpibBoards::Ratoc);
    case LinkKind::RatocUsbGpib:
        return m_t->boards.transport(GpibBoards::RatocUsb);
    case LinkKind::VisaUsbLan:
        return &m_t->visa;
    case LinkKind::SiclGpib:
        return alternate ? m_t->boards.transport(GpibBoards::ContecNet) : m_t->boards.transport(GpibBoards::Sicl);
    }
    // Callers also treat a null board transport as a missing GPIB board, not only an unknown kind.
    return nullptr;
}

void CInterface::failLink(const QString& message, LinkErrorKind kind)
{
    // Setting m_linkErrorCurrent makes ReportError and lastError prefer this error over the
    // transport's own until the next open or usable call clears it.
    m_linkError = LinkError{kind, m_settings.linkKind, message, QString()};
    m_linkErrorCurrent = true;
}

// Checks by precedence: the alternate open uses the spare serial, then LanAddress forms a TCPIP
// resource, then VisaGpib forms a board resource, and otherwise findUsb is used. Any invalid part
// yields an empty string and, when problem is given, its text.
QString CInterface::visaResource(bool alternate, QString* problem) const
{
    auto bad = [&](const QString& text) {
        if (problem) {
            *problem = linktext::badResourceText(text);
        }
        return QString();
    };
    // The USB resource of the instrument with this serial number.
    auto usbBySerial = [&](const QString& serial) {
        if (!visa::isValidSerial(serial)) {
            return bad(serial);
        }
        // The address fills the product field as decimal digits, e.g. address 1234 with serial ABC
        // gives USB0::0x0F5D::0x1234::ABC::INSTR.
        return num::sprintf("USB0::0x0F5D::0x%d::%s::INSTR", m_settings.address, serial);
    };
    if (alternate) {
        return usbBySerial(m_settings.spareSerial.trimmed());
    }
    // Tested before the link kind, so a VisaGpib link whose address is LanAddress still opens a
    // TCPIP resource, e.g. host scope1 gives TCPIP::scope1::inst0::INSTR.
    if (m_settings.address == LanAddress) {
        const QString host = m_settings.findLan.trimmed();
        if (!visa::isValidHost(host)) {
            return bad(host);
        }
        return num::sprintf("TCPIP::%s::inst0::INSTR", host);
    }
    if (m_settings.linkKind == static_cast<int>(LinkKind::VisaGpib)) {
        const QString board = m_settings.gpibId.trimmed();
        if (!visa::isValidGpibBoard(board)) {
            return bad(board);
        }
        // E.g. board GPIB0 with address 3 gives GPIB0::3::INSTR.
        return num::sprintf("%s::%d::INSTR", board, m_settings.address);
    }
    QString usb = m_settings.findUsb.trimmed();
    if (visa::isUsbResource(usb)) {
        return usb;
    }
    // A serial number the user typed that the search did not list.
    return usbBySerial(usb);
}

// Address and machine kind go into every transport, not only the selected one, so whichever
// transport current picks is configured. Only the VISA message wording depends on the open.
void CInterface::prepareTransports(bool alternate)
{
    const Settings& s = m_settings;
    m_t->rs232.setAddress(s.address);
    m_t->rs232.setMachineKind(s.machineKind);
    m_t->rs232.setBaudFlag(s.baudFlag);
    m_t->boards.configure(s.address, s.machineKind, s.host);
    m_t->visa.setAddress(s.address);
    m_t->visa.setMachineKind(s.machineKind);
    if (alternate) {
        // The alternate open keeps the wording of the last open.
        if (m_t->visa.wording() == CVisaUsb::Wording::Gpib) {
            // On an alternate open VISA is reached only with the spare USB serial, so Gpib wording
            // is turned into Usb while Lan is kept.
            m_t->visa.setWording(CVisaUsb::Wording::Usb);
        }
    } else if (s.address == LanAddress) {
        m_t->visa.setWording(CVisaUsb::Wording::Lan);
    } else if (s.linkKind == static_cast<int>(LinkKind::VisaGpib)) {
        m_t->visa.setWording(CVisaUsb::Wording::Gpib);
    } else {
        m_t->visa.setWording(CVisaUsb::Wording::Usb);
    }
}

int CInterface::Open()
{
    return open(false);
}

int CInterface::OpenAlternate()
{
    return open(true);
}

void CInterface::showOpenFailure(bool alternate)
{
    if (LinkTransport* t = current(alternate)) {
        t->ReportError();
    }
}

int CInterface::open(bool alternate)
{
    // A read still waiting in LinkWaiter owns the transport, so an open reached from the event
    // pump is refused.
    if (m_waiting) {
        failLink(linktext::linkBusy(), LinkErrorKind::Io);
        ReportError();
        return 0;
    }
    m_linkErrorCurrent = false;
    // Set before anything can fail, so Close and the I/O calls afterwards pick the transport this
    // open tried.
    m_alternateOpen = alternate;
    if (!knownKind()) {
        failLink(linktext::unknownLinkKind(m_settings.linkKind));
        ReportError();
        return 0;
    }
    prepareTransports(alternate);
    const auto kind = static_cast<LinkKind>(m_settings.linkKind);
    const int mk = m_settings.machineKind;

    // VisaUsbLan always opens through VISA; VisaGpib does so only on a normal open, since its
    // alternate open uses the NI board in the other branch.
    if (kind == LinkKind::VisaUsbLan || (kind == LinkKind::VisaGpib && !alternate)) {
        QString problem;
        const QString resource = visaResource(alternate, &problem);
        if (resource.isEmpty()) {
            failLink(problem);
            ReportError();
            return 0;
        }
        CVisaUsb& v = m_t->visa;
        v.setResource(0, resource);
        if (!v.OpenResourceManager()) {
            // When the library could not load, OpenResourceManager has already shown its own
            // warning, so only a loaded library reports again.
            if (v.libraryLoaded()) {
                v.ReportError();
            }
            return 0;
        }
        if (!v.OpenInstrument(0)) {
            v.ReportError();
            // Closing the resource manager here leaves no VISA session behind after a failed
            // instrument open.
            v.CloseResourceManager();
            return 0;
        }
    } else {
        LinkTransport* t = current(alternate);
        if (!t) {
            failLink(linktext::gpibMissing());
            ReportError();
            return 0;
        }
        const int opened = alternate ? t->OpenAlternate() : t->Open();
        if (!opened) {
            t->ReportError();
            return 0;
        }
        if (kind == LinkKind::Rs232) {
            QString first;
            // Zok gets the remote-state command and Duv4w gets nothing. Mox gets SILENT 1 only on
            // an alternate open, and every other kind always gets it.
            if (mk == MachineKind::Zok) {
                first = QStringLiteral("SYST:REM:STAT REM");
            } else if (mk != MachineKind::Duv4w && (alternate || mk != MachineKind::Mox)) {
                first = QStringLiteral("SILENT 1");
            }
            if (!first.isEmpty() && !t->SendLine(first)) {
                t->ReportError();
                return 0;
            }
        }
    }
    return sendPostOpen(alternate);
}

int CInterface::sendPostOpen(bool alternate)
{
    const int mk = m_settings.machineKind;
    // When linesEndInLf holds for this machine kind and open, no set-up commands are sent.
    // Otherwise terminator and header output are turned off, with TRM 0 for Lom and TERM 0 for the
    // rest.
    const bool skip = linesEndInLf(mk, alternate);
    if (skip) {
        return 1;
    }
    // These go through this class's SendLine, so usable's busy and kind checks apply and the
    // transport chosen by m_alternateOpen receives them.
    if (SendLine(mk == MachineKind::Lom ? QStringLiteral("TRM 0") : QStringLiteral("TERM 0")) &&
        SendLine(QStringLiteral("HEAD 0"))) {
        return 1;
    }
    // The transport stays open; the caller closes it.
    showOpenFailure(alternate);
    return 0;
}

int CInterface::Close()
{
    if (m_waiting) {
        // Refused with 0 rather than closing under the waiting read.
        return 0; // the waiting read still uses the transport
    }
    if (!knownKind()) {
        // An unknown kind opened nothing, so it counts as closed.
        return 1;
    }
    const auto kind = static_cast<LinkKind>(m_settings.linkKind);
    if (kind == LinkKind::VisaGpib || kind == LinkKind::VisaUsbLan) {
        if (m_alternateOpen && kind == LinkKind::VisaGpib) {
            return current(true)->Close(); // opened through NI-488.2
        }
        m_t->visa.CloseInstrument(0);
        // The instrument session is closed before its resource manager; the result is the resource
        // manager's.
        return m_t->visa.CloseResourceManager();
    }
    LinkTransport* t = current(m_alternateOpen);
    return t ? t->Close() : 1;
}

LinkTransport* CInterface::usable()
{
    if (m_waiting) {
        failLink(linktext::linkBusy(), LinkErrorKind::Io);
        return nullptr;
    }
    // The alternate flag of the last open decides the transport, so I/O reaches what Open actually
    // opened.
    LinkTransport* t = knownKind() ? current(m_alternateOpen) : nullptr;
    if (!t) {
        failLink(knownKind() ? linktext::gpibMissing() : linktext::unknownLinkKind(m_settings.linkKind));
        return nullptr;
    }
    // Clearing the flag on success makes a later ReportError show this transport's failure rather
    // than an older link error.
    m_linkErrorCurrent = false;
    return t;
}

int CInterface::waitFor(const std::function<int()>& call)
{
    // Set around the run because LinkWaiter keeps dispatching events, and any link call they make
    // sees the flag and is refused.
    m_waiting = true;
    const int result = m_waiter.run(call);
    m_waiting = false;
    // A call the pump refused meanwhile left its own failure; this one's counts.
    m_linkErrorCurrent = false;
    return result;
}

int CInterface::SendLine(const QString& command)
{
    LinkTransport* t = usable();
    return t ? t->SendLine(command) : 0;
}

int CInterface::ReadLine(QString& reply)
{
    LinkTransport* t = usable();
    if (!t) {
        return 0;
    }
    QString text;
    if (!waitFor([t, &text] { return t->ReadLine(text); })) {
        return 0;
    }
    if (m_settings.linkKind != static_cast<int>(LinkKind::Rs232) && text.isEmpty()) {
        // The board read succeeded with nothing in it: a failed read with its
        // own message, not whatever the transport failed with before.
        failLink(linktext::visaGpib(CVisaUsb::ReadFailed), LinkErrorKind::BadReply);
        return 0;
    }
    // reply is changed only on success; a failed read leaves the caller's string as it was.
    reply = text;
    return 1;
}

int CInterface::ReadBytes(char* buffer, int length, int& received)
{
    // Zeroed before usable, so a refused call also reports no bytes.
    received = 0;
    LinkTransport* t = usable();
    return t ? waitFor([t, buffer, length, &received] { return t->ReadBytes(buffer, length, received); }) : 0;
}

int CInterface::WriteBytes(const char* buffer, int length)
{
    LinkTransport* t = usable();
    return t ? t->WriteBytes(buffer, length) : 0;
}

int CInterface::WriteBytesPaced(const char* buffer, int length)
{
    if (m_settings.linkKind != static_cast<int>(LinkKind::VisaGpib)) {
        // Nothing is written for other kinds; the result is still success.
        return 1;
    }
    if (m_waiting) {
        failLink(linktext::linkBusy(), LinkErrorKind::Io);
        return 0;
    }
    m_linkErrorCurrent = false;
    // An alternate VisaGpib open used the NI board, whose own paced write is used.
    if (m_alternateOpen) {
        return m_t->boards.writePaced(buffer, length);
    }
    // Opened through VISA: the same pauses around a plain block write.
    Clock::instance().sleepMs(kPacedWaitMs);
    const int ok = m_t->visa.WriteBytes(buffer, length);
    Clock::instance().sleepMs(kPacedWaitMs);
    return ok;
}

void CInterface::ReportError()
{
    // The link error is shown when it is current. An unknown kind always rebuilds its message
    // first, so the text names the present setting.
    if (m_linkErrorCurrent || !knownKind()) {
        if (!knownKind()) {
            failLink(linktext::unknownLinkKind(m_settings.linkKind));
        }
        Notifier::instance().show(m_linkError.message, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok);
        return;
    }
    // Otherwise the transport shows its own last failure.
    if (LinkTransport* t = current(m_alternateOpen)) {
        t->ReportError();
    }
}

LinkError CInterface::lastError() const
{
    if (m_linkErrorCurrent) {
        return m_linkError;
    }
    const LinkTransport* t = knownKind() ? current(m_alternateOpen) : nullptr;
    // With no transport to ask, the stored link error is returned, whether current or not.
    return t ? t->lastError() : m_linkError;
}

bool CInterface::isOpen() const
{
    const LinkTransport* t = knownKind() ? current(m_alternateOpen) : nullptr;
    return t && t->isOpen();
}

} // namespace ivra
