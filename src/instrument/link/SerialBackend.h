#pragma once
// ASRLn::INSTR (or ASRL/dev/path::INSTR): a serial port, 9600 baud 8N1,
// messages ending at LF. The port lives on a thread of its own (PortThread).

#include "instrument/link/PortThread.h"
#include "instrument/link/VisaBackend.h"

#include <QString>

#include <memory>

class QSerialPort;

namespace ivra::visa {

class SerialBackend final : public Backend {
public:
    explicit SerialBackend(QString device);
    ~SerialBackend() override;
    Status open(int timeoutMs) override;
    Status write(const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(char* data, std::uint32_t count, std::uint32_t* received) override;
    void close() override;

private:
    QString m_device;
    PortThread m_portThread;
    std::unique_ptr<QSerialPort> m_port; // made, used and destroyed on m_portThread
    LineBuffer m_buffer;
};

} // namespace ivra::visa
