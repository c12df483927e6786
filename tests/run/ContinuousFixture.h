#pragma once
// What the continuous-run tests share: a notifier that, as the program's,
// shows every message on the test's own thread (a worker's call waits until
// that thread has handled it), and a link that lets a test act on the
// instrument when the worker is about to send a given line.

#include "instrument/link/DriverLink.h"
#include "platform/Notifier.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace ivra::test {

class ThisThreadNotifier final : public Notifier {
public:
    ThisThreadNotifier()
    {
        Notifier::setInstance(this);
        // Messages of other threads are taken up by this thread's own timer:
        // they pass through the lock below alone, never through Qt's
        // cross-thread events, so a sanitizer sees every hand-over.
        QObject::connect(&m_poll, &QTimer::timeout, [this] { showPending(); });
        m_poll.start(2);
    }
    ~ThisThreadNotifier() override { Notifier::setInstance(nullptr); }
    ThisThreadNotifier(const ThisThreadNotifier&) = delete;
    ThisThreadNotifier& operator=(const ThisThreadNotifier&) = delete;

    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (QThread::currentThread() == app->thread()) {
            return here(text, icon, buttons, defaultAnswer);
        }
        // Another thread waits here until this one has shown the message.
        std::unique_lock lock(m_mutex);
        const int id = m_next++;
        m_pending.push_back({id, QString(text.constData(), text.size()), icon, buttons, defaultAnswer});
        m_shown.wait(lock, [&] { return m_answers.count(id) != 0; });
        const MessageAnswer answer = m_answers[id];
        m_answers.erase(id);
        return answer;
    }
    // The answers of the next questions (then the default button).
    void script(std::initializer_list<MessageAnswer> answers) { m_script = QList<MessageAnswer>(answers); }
    void script(const QList<MessageAnswer>& answers) { m_script = answers; }

    // This thread only.
    QStringList texts;
    QList<MessageIcon> icons;

private:
    struct Pending {
        int id;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer defaultAnswer;
    };
    void showPending()
    {
        std::vector<Pending> now;
        {
            std::lock_guard lock(m_mutex);
            now.swap(m_pending);
        }
        for (const Pending& p : now) {
            const MessageAnswer a = here(p.text, p.icon, p.buttons, p.defaultAnswer);
            std::lock_guard lock(m_mutex);
            m_answers[p.id] = a;
        }
        m_shown.notify_all();
    }
    MessageAnswer here(const QString& text, MessageIcon icon, MessageButtons buttons, MessageAnswer defaultAnswer)
    {
        texts << text;
        icons << icon;
        if (!m_script.isEmpty()) {
            return m_script.takeFirst();
        }
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : defaultAnswer;
    }

    QList<MessageAnswer> m_script;
    QTimer m_poll;
    std::mutex m_mutex;
    std::condition_variable m_shown;
    std::vector<Pending> m_pending;
    std::map<int, MessageAnswer> m_answers;
    int m_next = 0;
};

class WatchedLink final : public DriverLink {
public:
    explicit WatchedLink(DriverLink& link) : m_link(link) {}
    bool Open() override { return m_link.Open(); }
    bool Close() override { return m_link.Close(); }
    bool SendLine(const QString& line) override
    {
        std::function<void()> act;
        std::function<void(const QString&)> heard;
        {
            std::lock_guard guard(m_mutex);
            if (m_act && line == m_line && --m_count == 0) {
                act = std::move(m_act);
                m_act = nullptr;
            }
            heard = m_heard;
        }
        if (heard) {
            heard(line);
        }
        if (act) {
            act();
        }
        return m_link.SendLine(line);
    }
    bool ReadLine(QString& reply) override { return m_link.ReadLine(reply); }
    bool ReadBytes(QByteArray& data, int maxLength) override { return m_link.ReadBytes(data, maxLength); }
    bool WriteBytes(const QByteArray& data) override { return m_link.WriteBytes(data); }
    bool WriteBytesPaced(const QByteArray& data) override { return m_link.WriteBytesPaced(data); }
    void ReportError() override { m_link.ReportError(); }

    // Runs act (on the sending thread) just before the count-th line equal
    // to line goes out.
    void when(const QString& line, int count, std::function<void()> act)
    {
        std::lock_guard guard(m_mutex);
        m_line = line;
        m_count = count;
        m_act = std::move(act);
    }
    // Gets every line (on the sending thread) before it goes out.
    void listen(std::function<void(const QString& line)> heard)
    {
        std::lock_guard guard(m_mutex);
        m_heard = std::move(heard);
    }

private:
    DriverLink& m_link;
    std::mutex m_mutex;
    QString m_line;
    int m_count = 0;
    std::function<void()> m_act;
    std::function<void(const QString&)> m_heard;
};

} // namespace ivra::test
