#pragma once
// Raw SCPI over TCP: lines ending LF in, replies ending LF out.

#include "Transport.h"

#include <QHostAddress>

class QTcpServer;
class QTcpSocket;

namespace ivra::sim {

class Instrument;

class TcpTransport final : public Transport {
    Q_OBJECT
public:
    // port 0: a free port chosen by the system.
    TcpTransport(Instrument& instrument, const QHostAddress& address, quint16 port, QObject* parent = nullptr);
    bool start(QString* error) override;
    QString describe() const override;
    quint16 port() const;

private:
    void accept();

    Instrument& m_instrument;
    QHostAddress m_address;
    quint16 m_port;
    QTcpServer* m_server = nullptr;
};

} // namespace ivra::sim
