#pragma once
// What the Narla and Narl drivers do alike on their legacy exchange: single
// exchanges under the series' lock (the Narl has none) whose failure is
// reported and closes the link within the same hold, the error query, the
// output state, the sequence write (step lines and closing lines) and the
// sequence read-back.
//
// Messages are never shown while the lock is held: a worker thread holding
// it would wait for the user-interface thread, and a message loop on the
// user-interface thread could ask for it again. They are held back and shown
// once the lock is released (DeferredMessages).

#include "config/ConfigSettings.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/narla/NarlaCommands.h"
#include "instrument/roles/ProgramReadBack.h"
#include "instrument/roles/StepSource.h"
#include "instrument/roles/TransferProgress.h"

#include <QMutex>

#include <atomic>
#include <functional>

namespace ivra {

class NarlaJobs {
public:
    // lock: null for a series without one.
    NarlaJobs(LegacyExchange& exchange, QMutex* lock) : m_x(exchange), m_lock(lock) {}

    LegacyExchange& exchange() { return m_x; }
    QMutex* lock() const { return m_lock; }

    // What a failed exchange does besides failing.
    enum class OnFailure {
        Silent,         // nothing shown, link left as it is
        Report,         // the link's message, link left open
        ReportAndClose, // the link's message, link closed
        Close,          // link closed, nothing shown
    };

    // One command and, for a non-null reply, its reply line, in one hold of
    // the lock.
    bool exchange(const QString& command, QString* reply, OnFailure onFailure = OnFailure::ReportAndClose);
    bool send(const QString& command, OnFailure onFailure = OnFailure::ReportAndClose)
    {
        return exchange(command, nullptr, onFailure);
    }
    // A reply that must be a whole number; another reply is shown as wrong
    // and closes the link.
    bool queryInteger(const QString& command, int& value);
    // Opens the link and checks the identity; closes it on any failure.
    bool openChecked();
    // Opens the link without the identity check; closes it on failure.
    bool open();
    bool close();
    // The link's message for the last failure, and the link closed.
    void reportAndClose();
    // The link's message for the last failure, not shown; the link closed.
    QStringList takeReport();
    // Closes the link and shows message.
    void refuse(const QString& message);
    // Closes the link and shows that the reply to command is not what it
    // should be.
    void refuseReply(const QString& command, const QString& reply);

    // "ERR?" in one hold: 1 no error; 0 an instrument error (text 245 and
    // the reply shown), a failed exchange (reported; link left open) or a
    // garbled reply (shown, link closed). With causes the messages are
    // added there instead of shown.
    int checkError(QStringList* causes = nullptr);
    // "OUT?": off is true for "000" or "0". A failed exchange is reported
    // and closes; a reply that is no number is shown and closes.
    bool readOutput(bool& off);

    // The wanted quantities ("IOUT?", "VOUT?", "WATT?"), silent: each reply
    // (one reading, or one per phase) handed to store as the instrument gave
    // it. 0 when an exchange failed or a reply is no reading; checked: an
    // empty reply is shown ("Current Error" ...) and the measurement goes on.
    int measure(const bool wanted[3], bool checked, const std::function<void(int, const QString&)>& store);

    // "SEQRUN" and the error query; an instrument error closes the link.
    bool runSequence();

    // The step lines of steps in the form of settings: the first step's
    // sweeps are refused and every cell checked, the message shown (and the
    // link closed with closeOnRefusal) when one is not right.
    bool stepLines(const StepSource& steps, const narlacmd::LineSettings& settings, bool closeOnRefusal,
                   QList<QStringList>& lines);
    // A whole program write on a link it opens, inside the busy guard: the
    // identity, the series' own step (prepare: false after its message,
    // link closed), the sequence as writeSequence sends it, 500 ms, close.
    int writeProgram(const StepSource& steps, const narlacmd::LineSettings& settings, int repeat,
                     TransferProgress* progress, const std::function<bool()>& prepare);
    // A whole read-back on a link it opens, inside the busy guard (see
    // readSequence), closed 100 ms after; result gets it only when all went
    // well.
    int readProgram(bool narl, int seqMode, const MoxModeSettings& current, ProgramReadBack& result);

    // How a sequence write paces itself and whom it tells.
    struct StepPacing {
        TransferProgress* progress = nullptr;      // position i+1 before step i
        bool pump = true;                          // one pending message per step
        int beforeStepMs = 100;                    // pause before each step line
        int afterStepMs = 0;                       // pause after each step line
        const std::atomic<int>* runFlag = nullptr; // 0 stops before the next step
    };
    enum class WriteEnd { Written, Stopped, Failed };
    // The step lines, then "SEQSTART 0", "SEQEND n" and "SEQLOOP repeat",
    // each after 100 ms, then after 100 ms the error query (an instrument
    // error closes the link). Failures are reported and close the link.
    WriteEnd writeSequence(const QList<QStringList>& steps, int repeat, const StepPacing& pacing);

    // Reads the stored sequence into read (rows of StepColumn::Count cells,
    // the columns read in read.columns): "SEQEND?", "SEQLOOP?" and one
    // "SEDIT n?" per step, each after 100 ms. The step count must be 1 to
    // maxSteps. Mode: narl false sets 0 AC, 1 DC or 2 AC+DC from the values
    // read; narl true sets 1 DC when a DC value is read and leaves it
    // otherwise. The step times become cells in the sheet's form and unit
    // when seqMode is 0; otherwise the time column is not read.
    bool readSequence(bool narl, int seqMode, int maxSteps, ProgramReadBack& read);

private:
    LegacyExchange& m_x;
    QMutex* m_lock;
};

} // namespace ivra
