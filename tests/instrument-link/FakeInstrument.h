#pragma once
// Small stand-ins for an instrument at the other end of a pseudo-terminal or a
// loopback TCP connection. Each runs a thread that reads command lines and
// answers from a handler; tests check the lines it received.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ivra::test {

struct Answer {
    QByteArray bytes;  // written back (empty: silent)
    bool drop = false; // close the connection after writing
    int delayMs = 0;   // wait before writing
};

using Handler = std::function<Answer(const QByteArray& line)>;

class FakeInstrumentBase {
public:
    virtual ~FakeInstrumentBase() = default;
    QList<QByteArray> lines() const; // received, terminator included
    // Waits (real time) until at least n lines have arrived.
    bool waitForLines(int n, int timeoutMs = 2000) const;
    // Waits until at least n answers have been written out whole.
    bool waitForSent(int n, int timeoutMs = 2000) const;
    void setHandler(Handler handler);
    // Lines end at CR or LF (serial commands end in CR for some machine kinds).
    void setSplitAtCr(bool on) { m_splitAtCr = on; }
    // A pause after some bytes ends a message too (a bus that frames messages).
    void setSplitOnIdle(bool on) { m_splitOnIdle = on; }

protected:
    void serve(int fd);                            // reads and answers until the fd closes or stop is set
    bool answerLines(int fd, QByteArray& pending); // false when the connection ends
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_splitAtCr{true};
    std::atomic<bool> m_splitOnIdle{false};
    bool m_keepOnHangUp = false;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed; // a line arrived or an answer went out
    QList<QByteArray> m_lines;
    int m_sent = 0;
    Handler m_handler;
};

// A pseudo-terminal pair; the link opens slavePath().
class FakePtyInstrument : public FakeInstrumentBase {
public:
    FakePtyInstrument();
    ~FakePtyInstrument() override;
    QString slavePath() const { return m_slavePath; }
    // Closes the instrument's end now (a dropped connection).
    void hangUp();

private:
    int m_master = -1;
    QString m_slavePath;
    std::thread m_thread;
};

// A TCP listener on 127.0.0.1 serving one connection at a time.
class FakeTcpInstrument : public FakeInstrumentBase {
public:
    FakeTcpInstrument();
    ~FakeTcpInstrument() override;
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace ivra::test
