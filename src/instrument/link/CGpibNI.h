#pragma once
// GPIB through the NI-488.2 calls (linux-gpib on Linux).

#include "instrument/link/GpibApi.h"
#include "instrument/link/LinkTransport.h"

namespace ivra {

class CGpibNI final : public LinkTransport {
public:
    static constexpr int kPacedWaitMs = 2000;

    int Open() override;
    int OpenAlternate() override;
    int Close() override;
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override { return m_ud >= 0; }
    void ReportError() const override;
    // A block write with end-of-string detection off and 2 s pauses around it.
    int WriteBytesPaced(const char* buffer, int length);

private:
    int open(int timeoutCode, bool clear);
    int failIfErr(int status);
    GpibApi m_api;
    int m_ud = -1;
};

} // namespace ivra
