/*
 * Adapts a CInterface to DriverLink. Each call forwards to the link and turns a nonzero int result
 * into true. ReadBytes goes through readBytesFrom, so the array is cut to the bytes that came.
 * Byte arrays are passed on as their data pointer and size.
 */
#pragma once
// The program's instrument link as the drivers use it.

#include "instrument/link/CInterface.h"
#include "instrument/link/DriverLink.h"

namespace ivra {

class InterfaceDriverLink final : public DriverLink {
public:
    explicit InterfaceDriverLink(CInterface& link) : m_link(link) {}

    bool Open() override { return m_link.Open() != 0; }
    bool OpenAlternate() override { return m_link.OpenAlternate() != 0; }
    bool Close() override { return m_link.Close() != 0; }
    bool SendLine(const QString& line) override { return m_link.SendLine(line) != 0; }
    bool ReadLine(QString& reply) override { return m_link.ReadLine(reply) != 0; }
    bool ReadBytes(QByteArray& data, int maxLength) override { return readBytesFrom(m_link, data, maxLength); }
    bool WriteBytes(const QByteArray& data) override
    {
        return m_link.WriteBytes(data.constData(), int(data.size())) != 0;
    }
    bool WriteBytesPaced(const QByteArray& data) override
    {
        return m_link.WriteBytesPaced(data.constData(), int(data.size())) != 0;
    }
    void ReportError() override { m_link.ReportError(); }
    std::uint64_t settingsGeneration() const override { return m_link.settingsGeneration(); }

private:
    // Held by reference: the CInterface must outlive this adapter.
    CInterface& m_link;
};

} // namespace ivra
