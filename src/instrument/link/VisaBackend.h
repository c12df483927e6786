#pragma once
// One open instrument session of the built-in VISA: a connection over one
// kind of bus. Reads return VISA's completion codes: kSuccess at the end of a
// message, kSuccessTermChar at LF, kSuccessMaxCount when the buffer filled.

#include "instrument/link/VisaLibrary.h"

namespace ivra::visa {

class Backend {
public:
    virtual ~Backend();
    virtual Status open(int timeoutMs) = 0;
    virtual Status write(const char* data, std::uint32_t count, std::uint32_t* written) = 0;
    virtual Status read(char* data, std::uint32_t count, std::uint32_t* received) = 0;
    virtual void close() = 0;
    void setTimeout(int ms) { m_timeoutMs = ms; }

protected:
    int m_timeoutMs = 2000;
};

// Buffers what a stream transport received and hands it out message by
// message, a message ending at LF.
class LineBuffer {
public:
    void append(const QByteArray& bytes) { m_data += bytes; }
    bool hasMessage(std::uint32_t count) const;
    Status take(char* data, std::uint32_t count, std::uint32_t* received);
    bool isEmpty() const { return m_data.isEmpty(); }
    void clear() { m_data.clear(); }

private:
    QByteArray m_data;
};

} // namespace ivra::visa
