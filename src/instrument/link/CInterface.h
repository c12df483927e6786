#pragma once
// The one instrument link of the program. It holds one transport of each kind
// and forwards every operation to the transport its link kind selects; after
// an open it sends the set-up commands the machine kind needs.
//
// Calling order for a driver: Open (unless the caller keeps the link open),
// then SendLine and, for a query, ReadLine (under the driver's lock where it
// has one), then Close. After a failed send or read: ReportError, then Close.
// After a failed Open: only Close (Open has shown its own message).
//
// While a read waits for its reply the windows keep painting (LinkWaiter);
// anything the pump dispatches that reaches for the link meanwhile is refused
// with the busy message, and the transport is left to the read.

#include "instrument/link/LinkTypes.h"
#include "instrument/link/LinkWaiter.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ivra {

class CRs232;
class CVisaUsb;
class LinkTransport;
class Profile;

class CInterface {
public:
    // What the main frame hands the link (ApplyInterfaceSettings).
    struct Settings {
        int linkKind = 0;    // LinkKind value
        int address = 0;     // GPIB address, COM port, USB product id, or LanAddress
        int machineKind = 0; // MachineKind
        QString spareSerial; // serial number of the alternate USB resource
        QString sn1;         // "SN1", kept only
        QString findUsb;     // "FindUsb": full USB resource, or a typed serial number
        QString findLan;     // "FindLan": host name or IP address
        QString tcpip;       // "Tcpip", kept only
        QString gpibId;      // "GpibId": VISA name of the GPIB board
        QString host;        // host of the Contec network transport
        int baudFlag = 0;    // "Speed"
        bool operator==(const Settings&) const = default;
    };

    CInterface();
    ~CInterface();
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& settings);
    void setLinkKind(int kind);
    void setAddress(int address);
    void setMachineKind(int kind);
    void setBaudFlag(int flag);
    void setFindUsb(const QString& text);
    void setFindLan(const QString& text);
    void setGpibId(const QString& text);
    void setSpareSerial(const QString& text);
    int linkKind() const { return m_settings.linkKind; }
    int address() const { return m_settings.address; }
    int machineKind() const { return m_settings.machineKind; }

    // Grows by one whenever a setting changes, so a driver can tell that it
    // must check the instrument's identity again.
    std::uint64_t settingsGeneration() const { return m_generation; }

    // The profile that resolves COM n to a device path ("ComPath<n>").
    void setProfile(const Profile* profile);

    int Open();
    int OpenAlternate();
    int Close();
    int SendLine(const QString& command);
    // Reads one reply without its terminator. On RS-232C an empty line is a
    // successful read; on every other link an empty reply is a failure.
    int ReadLine(QString& reply);
    // Reads one IEEE 488.2 definite-length block ("#42048" and its bytes)
    // into buffer; received is the number of bytes stored (header and data).
    // A short or malformed block is a failure with its own message. RS-232C
    // moves no blocks: 1 with received 0.
    int ReadBytes(char* buffer, int length, int& received);
    int WriteBytes(const char* buffer, int length);
    // GPIB through VISA or NI-488.2 only: a block write with 2 s pauses around
    // it; every other link kind returns 1 at once.
    int WriteBytesPaced(const char* buffer, int length);
    // Shows the last failure of the current transport (OK box).
    void ReportError();

    bool isOpen() const;
    // The last failure of the current transport (or of the link itself).
    LinkError lastError() const;

    // The VISA resource the current settings open (empty when they cannot
    // form one); what Open would use for link kinds 1 and 6.
    QString visaResource(bool alternate, QString* problem = nullptr) const;

    CRs232& rs232();
    CVisaUsb& visa();

private:
    struct Transports;

    int open(bool alternate);
    LinkTransport* current(bool alternate) const;
    bool knownKind() const;
    void failLink(const QString& message, LinkErrorKind kind = LinkErrorKind::NotSupported);
    int sendPostOpen(bool alternate);
    void showOpenFailure(bool alternate);
    void prepareTransports(bool alternate);
    // The transport of the open link, or null with the link's own failure
    // (unknown kind, board missing, or a read still waiting).
    LinkTransport* usable();
    // Runs a transport call that waits for the instrument (see LinkWaiter).
    int waitFor(const std::function<int()>& call);
    // Changes one field through setSettings (which counts real changes only).
    template <class T> void setField(T Settings::*field, const T& value)
    {
        Settings s = m_settings;
        s.*field = value;
        setSettings(s);
    }

    Settings m_settings;
    std::uint64_t m_generation = 0;
    bool m_alternateOpen = false;
    LinkError m_linkError; // failures of the link itself (unknown kind, bad resource)
    bool m_linkErrorCurrent = false;
    std::unique_ptr<Transports> m_t;
    LinkWaiter m_waiter;
    std::atomic<bool> m_waiting{false};
};

} // namespace ivra
