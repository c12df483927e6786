#pragma once
// One connection's side of the conversation: frames the incoming bytes into
// messages, records them and the replies in the transcript, and adds the
// transport's reply terminator.

#include "MessageFramer.h"

#include <QByteArray>
#include <QString>

namespace ivra::sim {

class Instrument;

class Session {
public:
    struct Output {
        QByteArray bytes;  // to send, terminators included
        bool drop = false; // close the connection after sending
    };

    Session(Instrument& instrument, QString transport, QByteArray terminator);

    Output feed(const QByteArray& bytes);
    Output endOfMessage(); // the transport marked the end of a message
    void event(const QString& text);
    // True while a message is partly received.
    bool pending() const { return m_framer.pending(); }

private:
    Output handle(const QList<QByteArray>& messages);

    Instrument& m_instrument;
    QString m_transport;
    QByteArray m_terminator;
    MessageFramer m_framer;
};

} // namespace ivra::sim
