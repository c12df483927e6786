/*
 * Serves a line-based instrument over a pseudo-terminal or a loopback TCP socket on a background
 * thread. FakeInstrumentBase::serve polls the descriptor and gathers bytes, and answerLines cuts
 * them into lines. For each line, answerLines records it, asks the handler for an Answer and
 * writes back the answer's bytes, optionally after a delay or by dropping the connection. Tests
 * read the recorded lines and wait for counts through m_changed, which is signalled after each
 * line and after each answer sent. The destructors set m_stop and join the thread, which notices
 * within about 20 ms.
 */
#include "FakeInstrument.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace ivra::test {

QList<QByteArray> FakeInstrumentBase::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool FakeInstrumentBase::waitForLines(int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns false when fewer than n lines have arrived within timeoutMs.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_lines.size() >= n; });
}

bool FakeInstrumentBase::waitForSent(int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_sent >= n; });
}

void FakeInstrumentBase::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
}

bool FakeInstrumentBase::answerLines(int fd, QByteArray& pending)
{
    for (;;) {
        qsizetype end = pending.indexOf('\n');
        // With m_splitAtCr, a CR ends the line when it comes before any LF; for example, "A\rB\n"
        // yields "A\r" and then "B\n".
        if (m_splitAtCr) {
            const qsizetype cr = pending.indexOf('\r');
            if (cr >= 0 && (end < 0 || cr < end)) {
                end = cr;
            }
        }
        if (end < 0) {
            break;
        }
        // m_lines keeps each line with its terminator, while the handler sees the line trimmed.
        const QByteArray line = pending.left(end + 1);
        pending.remove(0, end + 1);
        Answer answer;
        {
            // The handler runs while m_mutex is held, so it must not call lines(), setHandler or
            // the wait methods.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines << line;
            if (m_handler) {
                answer = m_handler(line.trimmed());
            }
        }
        m_changed.notify_all();
        if (answer.delayMs > 0) {
            ::usleep(static_cast<useconds_t>(answer.delayMs) * 1000);
        }
        if (!answer.bytes.isEmpty()) {
            qsizetype off = 0;
            while (off < answer.bytes.size()) {
                const ssize_t w =
                    ::write(fd, answer.bytes.constData() + off, static_cast<size_t>(answer.bytes.size() - off));
                // A write error ends serving; so does answer.drop, once the bytes have been sent.
                if (w <= 0) {
                    return false;
                }
                off += w;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_sent;
            }
            m_changed.notify_all();
        }
        if (answer.drop) {
            return false;
        }
    }
    return true;
}

void FakeInstrumentBase::serve(int fd)
{
    QByteArray pending;
    while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 20);
        if (r <= 0) {
            // With m_splitOnIdle, 20 ms without input ends the pending message, because a newline
            // is appended to it.
            if (m_splitOnIdle && !pending.isEmpty()) {
                pending += '\n'; // a message framed by the bus, not by a line end
                if (!answerLines(fd, pending)) {
                    return;
                }
            }
            continue;
        }
        // With m_keepOnHangUp, a hang-up without data is polled past instead of ending serve.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL) && !(p.revents & POLLIN)) {
            if (!m_keepOnHangUp) {
                return;
            }
            ::usleep(10000); // no one has the terminal open yet, or it was closed
            continue;
        }
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            if (!m_keepOnHangUp) {
                return;
            }
            ::usleep(10000);
            continue;
        }
        pending.append(buf, n);
        if (!answerLines(fd, pending)) {
            return;
        }
    }
}

FakePtyInstrument::FakePtyInstrument()
{
    int slave = -1;
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // If openpty fails, no thread starts and m_slavePath stays empty.
    if (::openpty(&m_master, &slave, name, &raw, nullptr) == 0) {
        m_slavePath = QString::fromLocal8Bit(name);
        m_keepOnHangUp = true;
        ::close(slave); // the link opens it by name
        m_thread = std::thread([this] {
            serve(m_master);
            // Closes the master once serve returns, under the same lock the destructor uses.
            hangUp();
        });
    }
}

void FakePtyInstrument::hangUp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

FakePtyInstrument::~FakePtyInstrument()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    hangUp();
}

FakeTcpInstrument::FakeTcpInstrument()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 4);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) {
                continue;
            }
            // Only one client is served at a time: the next accept waits until serve returns for
            // the current one.
            serve(fd);
            ::close(fd);
        }
    });
}

FakeTcpInstrument::~FakeTcpInstrument()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    ::close(m_listen);
}

} // namespace ivra::test
