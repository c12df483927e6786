#pragma once
// The GPIB board-library transports the link holds, one per maker.

#include <QString>

#include <memory>

namespace ivra {

class LinkTransport;

class GpibBoards {
public:
    enum Board { Ni, InterfaceCorp, Contec, ContecNet, Ratoc, RatocUsb, Sicl };

    GpibBoards();
    ~GpibBoards();

    // nullptr when this build has no transport for the board.
    LinkTransport* transport(Board board) const;
    // Copies the link's address, machine kind and network host into each transport.
    void configure(int address, int machineKind, const QString& host);
    // The NI-488.2 paced block write.
    int writePaced(const char* buffer, int length);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ivra
