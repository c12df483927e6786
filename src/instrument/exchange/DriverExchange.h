#pragma once
// The frame every command dialect's exchange helper shares: the link, the
// driver lock, the busy guard, one command with its error check
// (SendCommand), reported and silent exchanges, typed queries and raw blocks.
// A dialect (ScpiExchange, LegacyExchange) adds
// its identity check and says how its error query reads.
//
// Results: 1 success, 0 link failure (shown, link closed), -1 instrument
// error (the reply holds text 245 and the error). "Reported" below means the
// link's ReportError was called and the link closed.

#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/TransferProgress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

class QMutex;

namespace ivra {

class DriverExchange {
public:
    // lock: the driver's process-wide lock, held around each locked exchange
    // (null: the series takes none). errorClosesKeptLink: an instrument error
    // found by SendCommand closes a link the caller keeps open.
    DriverExchange(DriverLink& link, QMutex* lock, bool errorClosesKeptLink);
    virtual ~DriverExchange();
    DriverExchange(const DriverExchange&) = delete;
    DriverExchange& operator=(const DriverExchange&) = delete;

    DriverLink& link() const { return m_link; }

    // ---- What each dialect does its own way.
    // True when the command asks for a reply.
    virtual bool isQuery(const QString& command) const = 0;
    // With the link open: the identity check. 1 accepted; 0 link failure
    // (reported, link left open) or another instrument (message shown; some
    // series give 9).
    virtual int CheckIdentity() = 0;
    // Asks for the identity again at the next check.
    virtual void ResetIdentity() {}
    // The error query and how its reply reads.
    virtual QString errorQuery() const = 0;
    virtual bool isNoError(const QString& reply) const = 0;
    // An entry the instrument's error queue can hold; anything else is a
    // garbled reply, not an instrument error.
    virtual bool isErrorReply(const QString& reply) const = 0;
    // A command after which SendCommand asks for no error (a series whose
    // instrument answers nothing to the error query after it).
    virtual bool skipsErrorCheck(const QString& /*command*/) const { return false; }

    // ---- One command with its error check.
    // Fails with a message while the driver is busy; see CommandRole.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck);
    // The same for a job that already holds the busy guard.
    int sendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck);
    // sendCommand that shows an instrument error's reply itself.
    int command(const QString& line, QString& reply, int keepOpen, int skipErrorCheck);
    // The error query on the open link under the lock, as SendCommand makes
    // it: 1 no error; 0 failed exchange (reported) or a garbled reply (shown,
    // closed); -1 an instrument error: reply := text 245 + the error, the
    // link closed unless keepOpen and the series keeps it.
    int queryError(QString& reply, bool keepOpen = false);
    // The error query on the open link (under the lock when locked): 1 no
    // error; an instrument error is shown (message, else text 245, followed
    // by the error) and gives 0 (link left open); a failed exchange is
    // reported (link left open); a garbled reply is shown and closes the link.
    int CheckError(bool locked = false, const QString& message = QString());
    // A transfer of settings on a link it opens itself, inside the busy
    // guard: the identity check, the exchanges (a callable giving false when
    // one failed, already shown), then the error query (an instrument error
    // shown as CheckError(false, message) shows it). 1 when all went well,
    // else 0; the link is closed in every case.
    template <typename Exchanges> int settingsTransfer(Exchanges&& exchanges, const QString& message = QString())
    {
        return guarded([&] {
            if (!openChecked() || !exchanges()) {
                close();
                return 0;
            }
            const int ok = CheckError(false, message);
            close();
            return ok;
        });
    }

    // ---- The busy guard: while a transfer of this driver pumps messages,
    // nothing else may start an exchange of it.
    // False, with the message, when the driver is busy.
    bool enter();
    void leave() { m_busy = false; }
    bool busy() const { return m_busy; }
    // Runs job (returning a result) inside the guard; 0 when busy.
    template <typename Job> int guarded(Job&& job)
    {
        if (!enter()) {
            return 0;
        }
        const int result = job();
        leave();
        return result;
    }

    // ---- The link.
    // Opens the link and checks the identity; closes it on any failure.
    bool openChecked();
    // Opens the link without the identity check; closes it on failure.
    bool open();
    bool close() { return m_link.Close(); }

    // ---- Exchanges: one send and, for a non-null reply, one read.
    // Silent: nothing is reported, the link is left as it is.
    bool transact(const QString& command, QString* reply, bool locked);
    // Reported: a failure is reported and closes the link.
    bool exchange(const QString& command, QString* reply, bool locked);
    bool send(const QString& command) { return exchange(command, nullptr, false); }
    bool sendAll(const QStringList& commands);
    // A program writer's steps on the open link: each step's lines, then the
    // error query (an instrument error shown, the link closed); a step
    // without lines is passed over. pauseMs: the pause an instrument needs
    // before a step's lines and again before their error query. progress
    // (may be null) gets position + the step's number (from 1) and pumps one
    // message before each step. False when anything failed.
    bool writeSteps(const QList<QStringList>& steps, int position, TransferProgress* progress, int pauseMs = 0);
    // The same for steps of one line each.
    bool writeSteps(const QStringList& stepLines, int position, TransferProgress* progress);

    // ---- Typed queries on the open link, without the lock. A failed
    // exchange is reported; a reply of the wrong kind is shown (badReply)
    // and closes the link.
    // A reply that is a number (see readNumber).
    bool queryNumber(const QString& command, double& value);
    // A reply naming one of two settings: choice 0 when it holds `first`,
    // else 1 when it holds `second`; anything else shows `refusal`.
    bool queryChoice(const QString& command, const QString& first, const QString& second, const QString& refusal,
                     int& choice);
    // A reply split at commas: at least `fields` tokens, and the tokens
    // whose bit is set in `numeric` (token 0 is bit 0) must be numbers.
    bool queryTokens(const QString& command, QStringList& tokens, int fields, unsigned numeric);
    // A reply that read(reply) accepts (it stores what it read).
    template <typename Read> bool queryWith(const QString& command, Read&& read)
    {
        QString reply;
        if (!exchange(command, &reply, false)) {
            return false;
        }
        if (!read(reply)) {
            badReply(command, reply);
            return false;
        }
        return true;
    }
    // Silent: a number reply, or false (nothing shown, link untouched).
    bool pollNumber(const QString& command, double& value, bool locked);
    // One reading of a measurement: the query, whether it is wanted and the
    // text it goes into.
    struct Reading {
        const char* query;
        bool wanted;
        QString* text;
    };
    // Each wanted reading on the open link: its reply must be a number and
    // goes into its text as the instrument sent it (decimals < 0) or
    // formatted with the decimals; the texts are written only when all
    // succeeded. Silent unless report: then a failed exchange is reported and
    // a garbled reply shown, both closing the link.
    bool readReadings(std::initializer_list<Reading> readings, bool locked, bool report, int decimals = -1);
    // The value of the keyword the reply is (blanks and case ignored); false
    // for any other reply.
    struct Keyword {
        const char* word;
        int value;
    };
    static bool readKeyword(const QString& reply, std::initializer_list<Keyword> keywords, int& value);
    // Shows that the reply to command is not what it should be and closes:
    // a reply holding a number that is not finite ("nan", "inf") has a
    // message of its own.
    void badReply(const QString& command, const QString& reply);
    // Shows message and closes the link.
    void refuse(const QString& message);

    // ---- Raw blocks: no identity check; the link is opened unless keepOpen
    // and closed unless keepOpen; failures are reported. Guarded forms for
    // callers, unguarded ones for jobs holding the guard.
    // Sends the query and reads one block of at most length bytes.
    int QueryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen);
    // Writes data as one raw block (paced: the NI-488.2 link's paced write),
    // then waits 100 ms.
    int WriteBinary(const QByteArray& data, int keepOpen, bool paced = false);
    int queryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen);
    int writeBinary(const QByteArray& data, int keepOpen, bool paced);

    // ---- Reply texts: every number a reply holds is read here.
    // True when text is a finite number as a whole; value gets it.
    static bool readFinite(QStringView text, double& value);
    // True when text is a number an instrument can mean (counts, registers,
    // measurements: well inside the int range); value gets it.
    static bool readNumber(const QString& text, double& value);
    // True when a comma-separated field of the reply is a number that is not
    // finite.
    static bool holdsNotFinite(const QString& reply);
    // The field of reply that starts at position; position moves onto the
    // comma after it (when the field is not empty). The field numbered
    // lastField takes the rest of the reply.
    static QString GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply);
    // The reply cut at commas into at most count fields, the last taking
    // the rest of the reply, commas included.
    static QStringList replyFields(const QString& reply, int count);

private:
    DriverLink& m_link;
    QMutex* m_lock;
    bool m_errorClosesKeptLink;
    bool m_busy = false;
};

} // namespace ivra
