/*
 * Declares a backend that carries messages over a TCP connection to host and port, holding the
 * socket and a buffer of received bytes that write clears and read consumes.
 */
#pragma once
// TCPIP::host::port::SOCKET: SCPI lines over a plain TCP connection.

#include "instrument/link/VisaBackend.h"

#include <QString>

#include <memory>

class QTcpSocket;

namespace ivra::visa {

class SocketBackend final : public Backend {
public:
    SocketBackend(QString host, int port);
    ~SocketBackend() override;
    Status open(int timeoutMs) override;
    Status write(const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(char* data, std::uint32_t count, std::uint32_t* received) override;
    void close() override;

private:
    QString m_host;
    int m_port;
    std::unique_ptr<QTcpSocket> m_socket;
    LineBuffer m_buffer;
};

} // namespace ivra::visa
