#pragma once
// VISA transport: USB and LAN instruments (and GPIB through VISA) over the
// program's VISA layer. The library is bound at the first resource-manager
// open and kept for the life of the object.

#include "instrument/link/LinkTransport.h"
#include "instrument/link/VisaLibrary.h"

#include <array>
#include <memory>

namespace ivra {

class CVisaUsb final : public LinkTransport {
public:
    // Error codes; their texts depend on the wording below.
    enum Code { ResourceManagerFailed = 1, OpenFailed = 2, WriteFailed = 3, ReadFailed = 4, TimeoutFailed = 5 };
    enum class Wording { Usb, Lan, Gpib };

    static constexpr int kSlots = 3;
    static constexpr int kIoTimeoutMs = 10000;
    static constexpr int kFailureWaitMs = 100;

    CVisaUsb();
    ~CVisaUsb() override;

    void setResource(int slot, const QString& resource);
    QString resource(int slot) const;
    void setWording(Wording wording) { m_wording = wording; }
    Wording wording() const { return m_wording; }
    // The LAN flag: chooses the LAN wording of the messages.
    void setLanFlag(bool lan) { m_wording = lan ? Wording::Lan : Wording::Usb; }
    bool lanFlag() const { return m_wording == Wording::Lan; }
    // Tests shorten the I/O time-out; 0 restores the standard one.
    void setIoTimeout(int ms) { m_ioTimeoutMs = ms > 0 ? ms : kIoTimeoutMs; }

    int OpenResourceManager();
    int OpenInstrument(int slot);
    int CloseInstrument(int slot);
    int CloseResourceManager();
    int SendLine(const QString& command, int slot);
    // One whole reply (to the end of the message or LF), without its final LF
    // and surrounding white space; the empty text on failure. An empty reply
    // counts as a failed read.
    QString ReadLine(int slot);
    // A raw block as one message (on a stream, LF after it).
    int WriteBytes(const char* buffer, int length, int slot);
    // One definite-length block and its terminator (see LinkTransport).
    int ReadBytes(char* buffer, int length, int slot, int& received);
    int FindFirst(visa::Session& list, QString& first, int& count);
    int FindNext(visa::Session list, QString& name, int& found);

    bool libraryLoaded() const { return m_library != nullptr; }
    bool resourceManagerOpen() const { return m_rm != 0; }
    QString libraryName() const;

    // The link's view: slot 0.
    int Open() override;
    int OpenAlternate() override { return Open(); }
    int Close() override;
    int SendLine(const QString& command) override { return SendLine(command, 0); }
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override { return ReadBytes(buffer, length, 0, received); }
    int WriteBytes(const char* buffer, int length) override { return WriteBytes(buffer, length, 0); }
    bool isOpen() const override { return m_rm != 0 && m_handles[0] != 0; }
    // The message of the current code in the current wording (USB, LAN, GPIB).
    void ReportError() const override;

private:
    void fail(Code code, visa::Status status);
    QString messageFor(int code) const;
    bool validSlot(int slot) const { return slot >= 0 && slot < kSlots; }
    void discardPending(int slot);
    // A raw socket or a serial line: messages end at LF both ways.
    bool isStream(int slot) const;
    // Writes one message: a command line or a raw block, with LF after it on
    // a stream.
    int writeMessage(QByteArray bytes, int slot);

    std::unique_ptr<visa::Library> m_library;
    visa::Session m_rm = 0;
    std::array<visa::Session, kSlots> m_handles{};
    std::array<QString, kSlots> m_resources;
    std::array<bool, kSlots> m_discardBeforeSend{};
    Wording m_wording = Wording::Usb;
    int m_ioTimeoutMs = kIoTimeoutMs;
};

} // namespace ivra
