#pragma once
// What every direct-control dialog shares with the instrument: the series'
// command role for single commands, the link that monitoring opens and holds,
// and the rule that ties them: while monitoring holds the link every command
// uses it, otherwise each command opens and closes the link itself. One
// exchange at a time: a timer tick that comes while a command is under way
// (a message box of the link pumps events) leaves its turn.

#include <QString>

namespace ivra {

class CommandRole;
class DriverLink;

class DirectSession {
public:
    DirectSession(CommandRole& commands, DriverLink& link) : m_commands(commands), m_link(link) {}

    // The outcome of one command: the driver's result (1 success, 0 link
    // failure, -1 instrument error) and the reply the result box shows: "OK"
    // or a query's reply, text 245 with the instrument's error, or "NG".
    struct Outcome {
        int result = 0;
        QString reply;
        bool accepted() const { return result == 1; }
    };

    // One command with the instrument's error check. An empty command stands
    // for a setting the series has no command for: "NG", nothing sent.
    Outcome send(const QString& command);

    CommandRole& commands() { return m_commands; }
    DriverLink& link() { return m_link; }

    // Monitoring holds the link open.
    bool holdsLink() const { return m_holdsLink; }
    void setHoldsLink(bool holds) { m_holdsLink = holds; }

    // True while an exchange is under way.
    bool busy() const { return m_busy > 0; }
    // Marks an exchange the caller makes on the link itself.
    class Exchange {
    public:
        explicit Exchange(DirectSession& session) : m_session(session) { ++m_session.m_busy; }
        ~Exchange() { --m_session.m_busy; }
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        DirectSession& m_session;
    };

private:
    CommandRole& m_commands;
    DriverLink& m_link;
    bool m_holdsLink = false;
    int m_busy = 0;
};

} // namespace ivra
