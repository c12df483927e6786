// The user-waveform transfer of the Mox driver: samples and titles of the
// sixteen user slots, as one block or value by value.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxTexts.h"
#include "instrument/mox/MoxUserWave.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {

// The slot, the exact sample count and the title are all checked before the link is used. Inside
// the guard, the samples go either as one binary block or as one command per sample. After a 500
// ms pause the title is written, and the title command's result becomes the return value.
int CMox::WriteUserWave(int slot, const QList<std::int16_t>& samples, const QString& title, bool blockForm,
                        bool byteOrderFirst, TransferProgress* progress)
{
    if (slot < 1 || slot > 16 || samples.size() != moxwave::kSampleCount) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    if (!moxwave::isValidTitle(title)) {
        Notifier::instance().warning(moxtext::badTitle());
        return 0;
    }
    // The per-value form pumps messages between values: nothing else may
    // use the link until the transfer ends.
    ScpiExchange& x = m_exchange;
    return x.guarded([&] {
        QString reply;
        // The block form always sets the byte order first. The per-value form sets it only when
        // byteOrderFirst is set. A failure returns the command's own result unchanged.
        if (blockForm || byteOrderFirst) {
            const int set = x.command(moxcmd::userByteOrder(slot), reply, 0, 0);
            if (set != Success) {
                return set;
            }
        }
        if (blockForm) {
            if (!x.writeBinary(moxwave::writeBlock(slot, samples), 0, false)) {
                return int(LinkFailure);
            }
        } else {
            if (!x.open()) {
                return int(LinkFailure);
            }
            // The progress position counts samples from 1, so after the last sample it equals
            // samples.size().
            for (int i = 0; i < samples.size(); ++i) {
                if (progress) {
                    progress->setPosition(i + 1);
                    progress->pump();
                }
                if (x.sendCommand(moxcmd::userValue(slot, i, int(samples[i])), reply, 1, 1) != Success) {
                    return int(LinkFailure);
                }
            }
            // The values ask for no error (each is a 16-bit sample, which
            // the instrument takes); the title command below makes the
            // write's one error query.
            x.close();
        }
        // The pause follows both data forms, so the title command always comes 500 ms after the
        // last sample.
        Clock::instance().sleepMs(500);
        return x.command(moxcmd::userTitle(slot, title), reply, 0, 0);
    });
}

// The byte order is always set before reading. The block form reads kReadLength bytes and decodes
// them in one step. The per-value form queries each index in turn. samples and title are assigned
// only after the title query succeeds, so on any failure the caller's values stay as they were.
int CMox::ReadUserWave(int slot, QList<std::int16_t>& samples, QString& title, bool blockForm,
                       TransferProgress* progress)
{
    if (slot < 1 || slot > 16) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.guarded([&] {
        QString reply;
        const int set = x.command(moxcmd::userByteOrder(slot), reply, 0, 0);
        if (set != Success) {
            return set;
        }
        QList<std::int16_t> read;
        const QString query = moxcmd::userData(slot);
        if (blockForm) {
            QByteArray buffer;
            if (!x.queryBinary(query, buffer, moxwave::kReadLength, 0)) {
                return int(LinkFailure);
            }
            if (!moxwave::readBlock(buffer, read)) {
                Notifier::instance().warning(exchangetext::badReply(query));
                return int(LinkFailure);
            }
        } else {
            if (!x.open()) {
                return int(LinkFailure);
            }
            for (int i = 0; i < moxwave::kSampleCount; ++i) {
                if (progress) {
                    progress->setPosition(i + 1);
                    progress->pump();
                }
                const QString valueQuery = moxcmd::userValueQuery(slot, i);
                if (x.sendCommand(valueQuery, reply, 1, 1) != Success) {
                    return int(LinkFailure);
                }
                const QString text = reply.trimmed();
                const int value = num::toInt(text);
                // Comparing the double reading with the integer reading rejects text that is
                // numeric but not whole. The range test rejects values outside a 16-bit sample,
                // such as 40000.
                if (!num::isNumber(text) || num::toDouble(text) != value || value < -32768 || value > 32767) {
                    x.badReply(valueQuery, reply);
                    return int(LinkFailure);
                }
                read << static_cast<std::int16_t>(value);
            }
            x.close();
        }
        const int titled = x.command(moxcmd::userTitleQuery(slot), reply, 0, 0);
        if (titled != Success) {
            return titled;
        }
        samples = read;
        title = moxwave::titleOf(reply);
        return int(Success);
    });
}

// Uses enter and leave rather than guarded. The loop stops at the first slot that fails and
// returns that slot's result. titles is still replaced with what was read, so a failure at slot 5
// leaves four titles. If enter fails, it returns 0 and titles is untouched.
int CMox::ReadUserWaveTitles(QStringList& titles)
{
    ScpiExchange& x = m_exchange;
    if (!x.enter()) {
        return 0;
    }
    QStringList read;
    int result = Success;
    for (int n = 1; n <= 16 && result == Success; ++n) {
        QString reply;
        result = x.command(moxcmd::userTitleQuery(n), reply, 0, 0);
        if (result == Success) {
            read << moxwave::titleOf(reply);
        }
    }
    x.leave();
    titles = read;
    return result;
}

} // namespace ivra
