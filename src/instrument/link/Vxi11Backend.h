#pragma once
// TCPIP::host[::device]::INSTR over VXI-11, through liblxi.

#include "instrument/link/VisaBackend.h"

#include <QString>

#include <vector>

namespace ivra::visa {

class Vxi11Backend final : public Backend {
public:
    Vxi11Backend(QString host, QString device);
    ~Vxi11Backend() override;
    Status open(int timeoutMs) override;
    Status write(const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(char* data, std::uint32_t count, std::uint32_t* received) override;
    void close() override;

private:
    QString m_host;
    QString m_device;
    int m_id = -1;
    QByteArray m_pending; // rest of a message longer than the caller's buffer
    std::vector<char> m_chunk;
};

} // namespace ivra::visa
