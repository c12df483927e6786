#pragma once
// One transport of the link used directly as a driver's link: for tools and
// tests that reach an instrument by a VISA resource the link's settings do not
// form (a raw socket "TCPIP::host::port::SOCKET"). It waits for a reply as the
// program's link does (LinkWaiter).

#include "instrument/link/DriverLink.h"
#include "instrument/link/LinkTransport.h"
#include "instrument/link/LinkWaiter.h"

namespace ivra {

class TransportDriverLink final : public DriverLink {
public:
    explicit TransportDriverLink(LinkTransport& transport) : m_t(transport) {}

    bool Open() override
    {
        if (m_t.Open()) {
            return true;
        }
        m_t.ReportError();
        return false;
    }
    bool OpenAlternate() override
    {
        if (m_t.OpenAlternate()) {
            return true;
        }
        m_t.ReportError();
        return false;
    }
    bool Close() override { return m_t.Close() != 0; }
    bool SendLine(const QString& line) override { return m_t.SendLine(line) != 0; }
    bool ReadLine(QString& reply) override
    {
        return m_waiter.run([this, &reply] { return m_t.ReadLine(reply); }) != 0;
    }
    bool ReadBytes(QByteArray& data, int maxLength) override
    {
        return m_waiter.run([this, &data, maxLength] { return int(readBytesFrom(m_t, data, maxLength)); }) != 0;
    }
    bool WriteBytes(const QByteArray& data) override { return m_t.WriteBytes(data.constData(), int(data.size())) != 0; }
    bool WriteBytesPaced(const QByteArray&) override { return true; }
    void ReportError() override { m_t.ReportError(); }
    bool isOpen() const { return m_t.isOpen(); }

private:
    LinkTransport& m_t;
    LinkWaiter m_waiter;
};

} // namespace ivra
