#pragma once
// The serial side: a pseudo-terminal whose slave end a client opens like a
// COM port (a symlink at the given path points to it). Lines ending LF in,
// replies ending CR LF out. Baud rate, stop bits and XON/XOFF set by the client
// are accepted; flow-control characters are never data and are ignored.
// A dropped connection closes the pseudo-terminal and opens a new one behind
// the same symlink.

#include "Transport.h"

#include <memory>

class QSocketNotifier;

namespace ivra::sim {

class Instrument;
class Session;

class PtyTransport final : public Transport {
    Q_OBJECT
public:
    PtyTransport(Instrument& instrument, QString linkPath, QObject* parent = nullptr);
    ~PtyTransport() override;
    bool start(QString* error) override;
    QString describe() const override;
    QString linkPath() const { return m_linkPath; }
    QString devicePath() const { return m_device; }

private:
    bool open(QString* error);
    void closePty();
    void removeLink();
    void readMaster();
    void writeMaster(const QByteArray& bytes);

    Instrument& m_instrument;
    QString m_linkPath;
    QString m_device;
    int m_master = -1;
    int m_slave = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::unique_ptr<Session> m_session;
};

} // namespace ivra::sim
