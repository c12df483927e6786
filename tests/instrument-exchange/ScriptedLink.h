#pragma once
// A link for driver tests: answers each query through a responder and keeps
// a log of everything that happened on it ("open", "> line", "< reply",
// "report", "close").

#include "instrument/link/DriverLink.h"

#include <QStringList>

#include <functional>

namespace ivra::test {

class ScriptedLink final : public DriverLink {
public:
    // Returns the reply to a query; an unset optional-like empty QString()
    // (null) means "no reply" (the read fails).
    using Responder = std::function<QString(const QString& query)>;

    bool Open() override
    {
        log << QStringLiteral("open");
        m_open = openResult;
        return openResult;
    }
    bool Close() override
    {
        log << QStringLiteral("close");
        m_open = false;
        return true;
    }
    bool SendLine(const QString& line) override
    {
        if (!m_open) {
            log << QStringLiteral("> (closed) ") + line;
            return false;
        }
        log << QStringLiteral("> ") + line;
        m_last = line;
        if (failSendAt >= 0 && sent++ == failSendAt) {
            return false;
        }
        return true;
    }
    bool ReadLine(QString& reply) override
    {
        reply = responder ? responder(m_last) : QString();
        if (reply.isNull()) {
            log << QStringLiteral("< (none)");
            return false;
        }
        log << QStringLiteral("< ") + reply;
        return true;
    }
    bool ReadBytes(QByteArray& data, int maxLength) override
    {
        data = block.left(maxLength);
        log << QStringLiteral("< block %1").arg(data.size());
        return !data.isEmpty();
    }
    bool WriteBytes(const QByteArray& data) override
    {
        written << data;
        log << QStringLiteral("> block %1").arg(data.size());
        return m_open;
    }
    bool WriteBytesPaced(const QByteArray& data) override { return WriteBytes(data); }
    void ReportError() override { log << QStringLiteral("report"); }
    std::uint64_t settingsGeneration() const override { return generation; }

    bool isOpen() const { return m_open; }
    QStringList sentLines() const
    {
        QStringList lines;
        for (const QString& entry : log) {
            if (entry.startsWith(QStringLiteral("> ")) && !entry.startsWith(QStringLiteral("> block"))) {
                lines << entry.mid(2);
            }
        }
        return lines;
    }

    Responder responder;
    std::uint64_t generation = 0;
    bool openResult = true;
    int failSendAt = -1; // index of the send that fails, counting from 0
    int sent = 0;
    QByteArray block;
    QList<QByteArray> written;
    QStringList log;

private:
    bool m_open = false;
    QString m_last;
};

} // namespace ivra::test
