#pragma once
// RS-232C transport on QtSerialPort: line settings by machine kind, one line
// per command, replies read byte by byte up to LF with a per-byte time-out.
// The port lives on a thread of its own (PortThread): any thread may call.

#include "instrument/link/LinkTransport.h"
#include "instrument/link/PortThread.h"

#include <memory>

class QSerialPort;

namespace ivra {

class Profile;

class CRs232 final : public LinkTransport {
public:
    // Error codes (each has its own message).
    enum Code {
        OpenFailed = 0,
        SetupFailed = 1,
        WriteFailed = 2,
        ReadFailed = 3,
        NoData = 4,
        Overrun = 5,
        InvalidData = 6
    };

    static constexpr int kReadTimeoutMs = 6000;
    static constexpr int kAlternateReadTimeoutMs = 1000;
    static constexpr int kWriteTimeoutMs = 6000;
    static constexpr int kOpenCloseWaitMs = 200;
    static constexpr int kMaxLine = 8191; // bytes including the LF

    CRs232();
    ~CRs232() override;

    // COM n is the device named by "ComPath<n>" in section "Config" when that
    // key is set, else /dev/ttyUSB<n-1>. Without a profile only the default.
    static QString portPath(int port, const Profile* profile);

    void setProfile(const Profile* profile) { m_profile = profile; }
    void setBaudFlag(int flag) { m_baudFlag = flag; }
    int baudFlag() const { return m_baudFlag; }
    // Tests shorten the per-byte read time-outs; 0 restores the standard ones.
    void setReadTimeouts(int normalMs, int alternateMs);

    int Open() override;
    int OpenAlternate() override;
    int Close() override;
    // Drops whatever the port holds first (a late reply, a line the
    // instrument sent by itself): it must not answer this line.
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    // Raw blocks are not offered on this transport: nothing moves, result 1.
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override;

    // One reply line as the port delivers it, byte by byte: up to LF, at most
    // kMaxLine bytes with the LF. The reply loses only its own ending (the
    // LF, and a CR right before it); a line that holds a byte no instrument
    // sends in a text line, or no text in the program's code page, is no
    // reply.
    class LineReader {
    public:
        enum class Step { More, Done, Overrun };
        Step add(char c);
        // After Done: the reply; false for a line that is none.
        bool reply(QString& text) const;

    private:
        QByteArray m_line;
        bool m_garbage = false;
    };

    // Applies the line settings of the machine kind to the open port.
    int SetupPort();

    // The line settings a machine kind uses (baud rate, stop bits).
    struct LineSettings {
        int baud;
        int stopBits;
    };
    static LineSettings lineSettings(int machineKind, int baudFlag);

private:
    int openPort(bool alternate);
    // On the port's thread.
    int setupPort();
    int readLine(QString& reply);
    void fail(Code code, LinkErrorKind kind, const QString& detail = QString());
    // A failed read or write of the open port: a port whose other end hung
    // up is a dropped link; anything else is `kind` with the system's text.
    void failPort(Code code, LinkErrorKind kind);
    bool hungUp() const;
    void discardPending();

    const Profile* m_profile = nullptr;
    int m_baudFlag = 0;
    int m_readTimeoutMs = kReadTimeoutMs;
    int m_alternateReadTimeoutMs = kAlternateReadTimeoutMs;
    int m_activeReadTimeoutMs = kReadTimeoutMs;
    PortThread m_portThread;
    std::unique_ptr<QSerialPort> m_port; // made, used and destroyed on m_portThread
};

} // namespace ivra
