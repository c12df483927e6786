#pragma once
// The command console's rules: the history of accepted commands ("Cmd0" to
// "Cmd9", oldest first), the last command ("SetCmd"), and what a send does
// with the driver's answer.

#include "controls/HistoryList.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ivra {

class Profile;

class CommandConsole {
public:
    // Sends one command and gives 1 success, 0 link failure, -1 instrument
    // error, with the reply (the answer, "OK", or the error text).
    using Sender = std::function<int(const QString& command, QString& reply)>;

    static constexpr int kSlots = 10;

    explicit CommandConsole(int machineKind);

    void load(const Profile& profile);
    // Writes "Cmd0" to "Cmd9" (every slot; empty ones as empty texts).
    void saveHistory(Profile& profile) const;
    // Writes "SetCmd" (OK only).
    static void saveLastCommand(Profile& profile, const QString& command);

    // The command the console starts with.
    const QString& lastCommand() const { return m_lastCommand; }
    // The list entries, newest first.
    QStringList entries() const { return m_history.entries(); }
    // The note about node commands is shown for Duv3w, Kev, Lom and Zok.
    bool showsNodeNote() const;

    struct Outcome {
        int result = 0;
        QString shown; // what the result box shows
    };
    // Sends through the sender; only an accepted command (result 1) enters
    // the history.
    Outcome send(const QString& command, const Sender& sender);
    void clear() { m_history.clear(); }

private:
    int m_machineKind;
    QString m_lastCommand;
    HistoryList m_history;
};

} // namespace ivra
