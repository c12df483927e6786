/*
 * Talks to USB test-and-measurement instruments through the Linux usbtmc character devices.
 * devices() scans the usbmisc class folder for usbtmc entries and follows each one to its USB
 * interface. It then reads vendor, product and serial from that interface's parent folder. open()
 * opens the node of the first entry whose vendor, product and serial (ignoring case) match.
 * write() loops until every byte is sent, and read() returns one driver message per call. Both
 * rely on the kernel time-out when the set-timeout ioctl succeeded; otherwise read() waits with
 * poll. The two root folders are shared process-wide under a mutex so setRoots can point the scan
 * elsewhere.
 */
#include "instrument/link/UsbtmcBackend.h"

#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ivra::visa {

namespace {

// Guards both root folders below: setRoots writes them, and devices() copies them while holding
// it.
QMutex g_rootMutex;
QString g_classFolder = QStringLiteral("/sys/class/usbmisc");
QString g_devFolder = QStringLiteral("/dev");

// Gives the attribute file's text without its trailing newline, or an empty string when the file
// cannot be opened; a missing serial therefore becomes empty.
QString readAttribute(const QString& folder, const char* name)
{
    QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
    if (!f.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromLatin1(f.readAll()).trimmed();
}

// Parses hex without a "0x" prefix, e.g. "0f5d" gives 3933. Gives -1 when the file is missing or
// not hex, so devices() can drop the entry.
int hexAttribute(const QString& folder, const char* name)
{
    bool ok = false;
    const int v = readAttribute(folder, name).toInt(&ok, 16);
    return ok ? v : -1;
}

} // namespace

QString UsbtmcBackend::Device::resource() const
{
    // Board is always 0; e.g. vendor 3933, product 7, serial "A1" gives
    // "USB0::0x0F5D::0x0007::A1::INSTR".
    return num::sprintf("USB0::0x%04X::0x%04X::%s::INSTR", vendor, product, serial);
}

void UsbtmcBackend::setRoots(const QString& classFolder, const QString& devFolder)
{
    QMutexLocker lock(&g_rootMutex);
    g_classFolder = classFolder;
    g_devFolder = devFolder;
}

QList<UsbtmcBackend::Device> UsbtmcBackend::devices()
{
    QString classFolder;
    QString devFolder;
    {
        // The folders are copied under the lock and the scan runs unlocked, so a concurrent
        // setRoots cannot change them halfway through the scan.
        QMutexLocker lock(&g_rootMutex);
        classFolder = g_classFolder;
        devFolder = g_devFolder;
    }
    QList<Device> found;
    const QDir dir(classFolder);
    // Entries come sorted by name as text, so usbtmc10 comes before usbtmc2.
    for (const QString& name :
         dir.entryList({QStringLiteral("usbtmc*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // device -> the USB interface; its parent holds the device's descriptors.
        const QString interfaceFolder = QFileInfo(dir.filePath(name + QStringLiteral("/device"))).canonicalFilePath();
        // A missing or dangling device link gives an empty canonical path, and that entry is
        // skipped.
        if (interfaceFolder.isEmpty()) {
            continue;
        }
        // path() of the interface folder is its parent folder, the USB device.
        const QString usbFolder = QFileInfo(interfaceFolder).path();
        Device d;
        // The node in the device folder has the same name as the class entry.
        d.node = QDir(devFolder).filePath(name);
        d.vendor = hexAttribute(usbFolder, "idVendor");
        d.product = hexAttribute(usbFolder, "idProduct");
        d.serial = readAttribute(usbFolder, "serial");
        // Entries without a readable vendor or product are dropped; an empty serial is kept.
        if (d.vendor >= 0 && d.product >= 0) {
            found << d;
        }
    }
    return found;
}

UsbtmcBackend::UsbtmcBackend(int vendor, int product, QString serial)
    : m_vendor(vendor), m_product(product), m_serial(std::move(serial))
{
}

UsbtmcBackend::~UsbtmcBackend()
{
    close();
}

Status UsbtmcBackend::open(int)
{
    for (const Device& d : devices()) {
        // The first matching entry wins, even if a later entry would also match.
        if (d.vendor == m_vendor && d.product == m_product && d.serial.compare(m_serial, Qt::CaseInsensitive) == 0) {
            m_fd = ::open(QFile::encodeName(d.node).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
            if (m_fd < 0) {
                // Permission denied maps to kErrorIo; any other open failure maps to not found.
                return errno == EACCES ? kErrorIo : kErrorResourceNotFound;
            }
            const unsigned int ms = static_cast<unsigned int>(m_timeoutMs);
            // If the ioctl fails, m_kernelTimeout stays false and read() falls back to poll.
            m_kernelTimeout = ::ioctl(m_fd, USBTMC_IOCTL_SET_TIMEOUT, &ms) == 0;
            return kSuccess;
        }
    }
    return kErrorResourceNotFound;
}

Status UsbtmcBackend::write(const char* data, std::uint32_t count, std::uint32_t* written)
{
    if (written) {
        *written = 0;
    }
    if (m_fd < 0) {
        return kErrorConnectionLost;
    }
    // The time-out is set again on each write, so a setTimeout after open still takes effect.
    if (m_kernelTimeout) {
        const unsigned int ms = static_cast<unsigned int>(m_timeoutMs);
        ::ioctl(m_fd, USBTMC_IOCTL_SET_TIMEOUT, &ms);
    }
    std::uint32_t done = 0;
    // After a partial write the loop continues from done; an interrupted call is retried.
    while (done < count) {
        const ssize_t n = ::write(m_fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // ETIMEDOUT maps to a time-out, ENODEV (device unplugged) to a lost connection, and
            // anything else to kErrorIo.
            return errno == ETIMEDOUT ? kErrorTimeout : (errno == ENODEV ? kErrorConnectionLost : kErrorIo);
        }
        done += static_cast<std::uint32_t>(n);
    }
    if (written) {
        *written = done;
    }
    return kSuccess;
}

Status UsbtmcBackend::read(char* data, std::uint32_t count, std::uint32_t* received)
{
    if (received) {
        *received = 0;
    }
    if (m_fd < 0) {
        return kErrorConnectionLost;
    }
    if (!m_kernelTimeout) {
        pollfd p{m_fd, POLLIN, 0};
        // Waits up to m_timeoutMs for data; a result of 0 means nothing arrived in time.
        const int r = ::poll(&p, 1, m_timeoutMs);
        if (r == 0) {
            return kErrorTimeout;
        }
        if (r < 0 || (p.revents & (POLLERR | POLLNVAL))) {
            return kErrorIo;
        }
    }
    ssize_t n = -1;
    do {
        n = ::read(m_fd, data, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return errno == ETIMEDOUT ? kErrorTimeout : (errno == ENODEV || errno == EIO ? kErrorConnectionLost : kErrorIo);
    }
    // Zero bytes means end of file, which is reported as a lost connection.
    if (n == 0) {
        return kErrorConnectionLost;
    }
    if (received) {
        *received = static_cast<std::uint32_t>(n);
    }
    // The driver hands out one message per read; a full buffer may mean more follows.
    return static_cast<std::uint32_t>(n) == count ? kSuccessMaxCount : kSuccess;
}

void UsbtmcBackend::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting to -1 makes a second close do nothing and makes read/write report a lost
        // connection.
        m_fd = -1;
    }
}

} // namespace ivra::visa
