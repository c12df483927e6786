/*
 * Implements the shared driver's constructors and the operations that each need only one or a few
 * exchanges: command passthrough, measurement, the status word, the output state and output off.
 * Both constructors bind a LegacyExchange to a link with the series' dialect; the CInterface one
 * first wraps the interface in an InterfaceDriverLink that the driver owns. The measurement and
 * status helpers report nothing themselves, leaving messages to their callers, while
 * readOutputState reports a bad reply itself.
 */
#include "instrument/legacy/LegacyDriver.h"

#include "instrument/link/InterfaceDriverLink.h"
#include "platform/NumberText.h"

namespace ivra {

LegacyDriver::LegacyDriver(DriverLink& link, LegacySeries series)
    : m_series(std::move(series)), m_exchange(link, m_series.dialect)
{
}

// m_ownLink is declared before m_exchange, so the owned link already exists when the exchange
// binds to it; reordering those members would hand the exchange a dereferenced null pointer.
LegacyDriver::LegacyDriver(CInterface& link, LegacySeries series)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)), m_series(std::move(series)),
      m_exchange(*m_ownLink, m_series.dialect)
{
}

LegacyDriver::~LegacyDriver() = default;

int LegacyDriver::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
}

LegacyDriver::Sample LegacyDriver::measure(QString& current, QString& voltage, QString* power, bool curr, bool volt,
                                           bool pow, bool locked, QString& query, QString& reply, bool asReplied)
{
    // Power is measured only when a text to hold it was given; slots 0, 1 and 2 are current,
    // voltage and power, in the order of m_series.measure.
    const std::array<bool, 3> asked = {curr, volt, pow && power != nullptr};
    const std::array<QString*, 3> texts = {&current, &voltage, power};
    for (int i = 0; i < 3; ++i) {
        // query is assigned before the skip test, so after a failure it names the query that
        // failed, and the caller can report it with reply.
        query = m_series.measure[size_t(i)];
        if (!asked[size_t(i)] || query.isEmpty()) {
            continue;
        }
        if (!m_exchange.transact(query, &reply, locked)) {
            return Sample::LinkFailure;
        }
        double value = 0;
        if (!DriverExchange::readNumber(reply, value)) {
            return Sample::BadReply;
        }
        *texts[size_t(i)] = asReplied ? reply.trimmed() : num::fixed(value, 3);
    }
    return Sample::Taken;
}

bool LegacyDriver::readStatusWord(int& word, bool locked)
{
    QString reply;
    long long value = 0;
    if (!m_exchange.transact(QString::fromLatin1(legacycmd::kStatus), &reply, locked) ||
        !legacycmd::wholeNumber(reply, value)) {
        return false;
    }
    word = int(value & 0xFF); // only the low byte carries status bits
    return true;
}

int LegacyDriver::measureDirect(QString& current, QString& voltage, int voltFlag, int currFlag)
{
    QString query;
    QString reply;
    // Power is never measured here, each exchange runs under the lock and replies are kept as
    // given; LinkFailure and BadReply both come out as 0.
    return measure(current, voltage, nullptr, currFlag == 1, voltFlag == 1, false, true, query, reply, true) ==
                   Sample::Taken
               ? 1
               : 0;
}

int LegacyDriver::readDirectStatus(const LegacyStatusWord& table, int& lamp, bool report)
{
    QString reply;
    if (!m_exchange.transact(QString::fromLatin1(legacycmd::kStatus), &reply, true)) {
        if (report) {
            m_exchange.link().ReportError();
            m_exchange.close();
        }
        return 0;
    }
    long long value = 0;
    if (reply.trimmed().isEmpty() || !legacycmd::wholeNumber(reply, value)) {
        return 0;
    }
    // The word is masked to its low byte as in readStatusWord, so a reply of 300 is looked up as
    // 44.
    return legacycmd::statusResult(table, int(value & 0xFF), lamp);
}

bool LegacyDriver::readOutputState()
{
    QString reply;
    const QString query = QString::fromLatin1(legacycmd::kOutputQuery);
    if (!m_exchange.exchange(query, &reply, false)) {
        return false;
    }
    double on = 0;
    // A reply that is no number is reported with its query, and outputOn keeps whatever value it
    // had.
    if (!DriverExchange::readNumber(reply, on)) {
        m_exchange.badReply(query, reply);
        return false;
    }
    outputOn() = on != 0 ? 1 : 0;
    return true;
}

int LegacyDriver::OutputOff()
{
    if (!m_exchange.send(m_series.outputOff)) {
        return 0;
    }
    // For a series without keepsOutputFlag the stored output state is left as it was.
    if (m_series.keepsOutputFlag) {
        outputOn() = 0;
    }
    return 1;
}

} // namespace ivra
