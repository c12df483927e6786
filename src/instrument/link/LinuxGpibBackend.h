#pragma once
// GPIBn::primary[::secondary]::INSTR through the linux-gpib library, bound by
// name at the first open.

#include "instrument/link/GpibApi.h"
#include "instrument/link/VisaBackend.h"

namespace ivra::visa {

class LinuxGpibBackend final : public Backend {
public:
    LinuxGpibBackend(int board, int primary, int secondary);
    ~LinuxGpibBackend() override;
    Status open(int timeoutMs) override;
    Status write(const char* data, std::uint32_t count, std::uint32_t* written) override;
    Status read(char* data, std::uint32_t count, std::uint32_t* received) override;
    void close() override;

private:
    Status failure();
    // Sends the timeout to the board when it changed since it was last sent.
    void applyTimeout();
    GpibApi m_api;
    int m_board;
    int m_primary;
    int m_secondary;
    int m_ud = -1;
    int m_appliedTimeoutMs = -1;
};

} // namespace ivra::visa
