#pragma once
// One way to reach an instrument. The link (CInterface) holds one transport of
// each kind and forwards every operation to the one its link kind selects.
// Results follow the program's convention: non-zero success, 0 failure; a
// failure keeps its error for ReportError and shows nothing by itself.

#include "instrument/link/BlockRead.h"
#include "instrument/link/LinkTypes.h"

#include <QByteArray>
#include <QString>

namespace ivra {

class LinkTransport {
public:
    virtual ~LinkTransport();

    virtual int Open() = 0;
    virtual int OpenAlternate() = 0;
    virtual int Close() = 0;
    virtual int SendLine(const QString& command) = 0;
    // Reads one reply without its terminator. Returns 1 with the reply, 0 on
    // failure (the reply is left unchanged).
    virtual int ReadLine(QString& reply) = 0;
    // Reads one IEEE 488.2 definite-length block ("#", digit count, length,
    // bytes) and its terminator into buffer (room for length bytes); received
    // is the number of bytes stored, header and data. A block cut short, with
    // no valid header or larger than the room is a failure with its own
    // message. Transports that move no raw blocks return 1 with received 0.
    virtual int ReadBytes(char* buffer, int length, int& received) = 0;
    virtual int WriteBytes(const char* buffer, int length) = 0;
    virtual bool isOpen() const = 0;

    // Shows the last error's text in an OK box; nothing when it has no text.
    virtual void ReportError() const;

    const LinkError& lastError() const { return m_error; }
    int errorCode() const { return m_error.code; }

    void setAddress(int address) { m_address = address; }
    int address() const { return m_address; }
    void setMachineKind(int kind) { m_machineKind = kind; }
    int machineKind() const { return m_machineKind; }

    // Command texts go to the instrument in the program's code page (CP932);
    // replies are decoded the same way (or as UTF-8 when they are valid UTF-8).
    // A command holding a character CP932 lacks, or a control character other
    // than tab, cannot be sent: nothing can add a second command to a line.
    static bool encodeCommand(const QString& command, QByteArray& bytes);
    static QString decodeReply(const QByteArray& bytes);
    // A reply line as a board reads it: without its LF (or CR LF), decoded.
    static QString decodeLine(QByteArray bytes);

protected:
    LinkTransport() = default;
    // Stores a failure; the message is what ReportError will show.
    void setError(LinkErrorKind kind, int code, const QString& message, const QString& detail = QString());
    void clearDetail() { m_error.detail.clear(); }
    // Shows text and the last error's detail line in an OK box; after a failed
    // block read, the block's own message instead of text.
    void show(const QString& text) const;
    // Stores a failed block read (Malformed, Short, TooLarge) under the
    // transport's read-failure code; returns 0.
    int failBlock(const BlockRead::Outcome& outcome, int code);
    // A block the library read in one piece: checks it and stores a failure.
    int finishBlock(const char* buffer, int size, bool sizeKnown, int& received, int code);

    int m_address = 0;
    int m_machineKind = 0;

private:
    LinkError m_error;
    bool m_blockFailure = false;
};

} // namespace ivra
