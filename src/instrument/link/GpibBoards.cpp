/*
 * Keeps one transport object per GPIB board maker inside a private Impl, which is built and
 * destroyed together with GpibBoards, and hands them out by board as LinkTransport pointers.
 * configure gives every transport the same address and machine kind, and gives the host only to
 * the Contec network transport. Paced writes always go to the NI transport.
 */
#include "instrument/link/GpibBoards.h"

#include "instrument/link/CGpibAgi.h"
#include "instrument/link/CGpibCT.h"
#include "instrument/link/CGpibCTNet.h"
#include "instrument/link/CGpibIF.h"
#include "instrument/link/CGpibNI.h"
#include "instrument/link/CGpibRT.h"
#include "instrument/link/CGpibRTUsb.h"

namespace ivra {

struct GpibBoards::Impl {
    CGpibNI ni;
    CGpibIF interfaceCorp;
    CGpibCT contec;
    CGpibRT ratoc;
    CGpibRTUsb ratocUsb;
    CGpibCTNet contecNet;
    CGpibAgi sicl;
};

GpibBoards::GpibBoards() : m_impl(std::make_unique<Impl>())
{
}

// Defaulted here, where Impl is a complete type, so the unique_ptr can delete it.
GpibBoards::~GpibBoards() = default;

LinkTransport* GpibBoards::transport(Board board) const
{
    switch (board) {
    case Ni:
        return &m_impl->ni;
    case InterfaceCorp:
        return &m_impl->interfaceCorp;
    case Contec:
        return &m_impl->contec;
    case ContecNet:
        return &m_impl->contecNet;
    case Ratoc:
        return &m_impl->ratoc;
    case RatocUsb:
        return &m_impl->ratocUsb;
    case Sicl:
        return &m_impl->sicl;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void GpibBoards::configure(int address, int machineKind, const QString& host)
{
    for (Board b : {Ni, InterfaceCorp, Contec, ContecNet, Ratoc, RatocUsb, Sicl}) {
        LinkTransport* t = transport(b);
        t->setAddress(address);
        t->setMachineKind(machineKind);
    }
    m_impl->contecNet.setHost(host);
}

int GpibBoards::writePaced(const char* buffer, int length)
{
    return m_impl->ni.WriteBytesPaced(buffer, length);
}

} // namespace ivra
