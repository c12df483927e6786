/*
 * Declares a GPIB transport over the Interface Corporation board library; the normal and alternate
 * opens differ only in the configuration string.
 */
#pragma once
// GPIB through the Interface Corporation board library ("GPC4304").

#include "instrument/link/BoardLibrary.h"
#include "instrument/link/LinkTransport.h"

#include <array>

namespace ivra {

class CGpibIF final : public LinkTransport {
public:
    CGpibIF();
    int Open() override { return open(false); }
    int OpenAlternate() override { return open(true); }
    int Close() override;
    int SendLine(const QString& command) override;
    int ReadLine(QString& reply) override;
    int ReadBytes(char* buffer, int length, int& received) override;
    int WriteBytes(const char* buffer, int length) override;
    bool isOpen() const override { return m_open; }
    void ReportError() const override;

private:
    int open(bool alternate);
    int fail(int code);
    int* addressList();
    void finishBoard();

    BoardLibrary m_lib;
    // The device address followed by -1, passed to every send and receive; addressList refreshes
    // it from m_address.
    std::array<int, 2> m_addressList{0, -1};
    bool m_open = false;
};

} // namespace ivra
