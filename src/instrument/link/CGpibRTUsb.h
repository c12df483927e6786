/*
 * Declares a GPIB transport over the Ratoc call set; its protected constructor lets a subclass
 * name another library.
 */
#pragma once
// GPIB through the Ratoc USB adapter's library ("U2GPLIB"); the Ratoc card
// (CGpibRT) is the same transport over the card's library.

#include "instrument/link/BoardLibrary.h"
#include "instrument/link/LinkTransport.h"

namespace ivra {

class CGpibRTUsb : public LinkTransport {
public:
    // Failure codes recorded by fail, one for each step of opening or transferring; Receive is
    // reported as a timeout.
    enum Code {
        CardInfo = 1,
        Init = 2,
        Ifc = 3,
        Ren = 4,
        Timeout = 5,
        DeviceClear = 6,
        Delimiter = 7,
        Remote = 8,
        Send = 9,
        Receive = 10,
        Local = 11
    };
    // Milliseconds that Close waits before unloading the library.
    static constexpr int kCloseWaitMs = 150;

    CGpibRTUsb();
    ~CGpibRTUsb() override;

    int Open() override { return open(false); }
    int OpenAlternate() override { return open(true); }
    int Close() override;
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override { return m_open; }
    void ReportError() const override;

protected:
    explicit CGpibRTUsb(const QString& libraryName);

private:
    int open(bool alternate);
    int fail(Code code);
    bool missing();

    BoardLibrary m_lib;
    // The device address as decimal text, set by open and passed to every transfer call.
    QByteArray m_addressText;
    bool m_open = false;
};

} // namespace ivra
