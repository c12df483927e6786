#pragma once
// ASRLn::INSTR (or ASRL/dev/path::INSTR): a serial port, 9600 baud 8N1,
// messages ending at LF.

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
    std::unique_ptr<QSerialPort> m_port;
    LineBuffer m_buffer;
};

} // namespace ivra::visa
