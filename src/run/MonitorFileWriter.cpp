/*
 * Writes one monitor file line by line and, in buffered mode, later moves it into its folder. open
 * chooses the folder (the holding folder when buffered), creates a fresh file through createUnique
 * and writes the header. Each append encodes its fields into the reused m_line buffer through
 * lineBytes and writes them straight to the file. The state goes from Closed to Open, then to
 * Waiting or Done: finish closes a direct file, removes a buffered file without records, or copies
 * it through moveOpenFile. abandon leaves a buffered file Waiting, and a later finish reopens and
 * relocks it in moveTo.
 */
#include "run/MonitorFileWriter.h"

#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace ivra {

namespace {

// Whether this process may write or move the file it tried to lock: it holds
// it now, or the file system takes no lock and nothing is known.
bool ours(filelock::Result lock)
{
    // Any other result means another process holds the lock: createUnique then skips the name, and
    // moveTo refuses the move.
    return lock == filelock::Result::Locked || lock == filelock::Result::Failed;
}

// ASCII-only text is copied byte by byte onto the end of out. Any other text is appended as CP932
// through text::appendCp932. When that reports failure, the text is appended as UTF-8 instead.
void appendText(QByteArray& out, const QString& text)
{
    // Numbers and separators are ASCII: copied as they are.
    const qsizetype at = out.size();
    const qsizetype n = text.size();
    const QChar* src = text.constData();
    bool ascii = true;
    // The scan stops at the first character at or above 0x80.
    for (qsizetype i = 0; i < n && ascii; ++i) {
        ascii = src[i].unicode() < 0x80;
    }
    if (ascii) {
        // One resize and a direct copy: "12.5" adds exactly 4 bytes.
        out.resize(at + n);
        char* dst = out.data() + at;
        for (qsizetype i = 0; i < n; ++i) {
            dst[i] = static_cast<char>(src[i].unicode());
        }
        return;
    }
    if (!text::appendCp932(out, text)) {
        out.append(text.toUtf8());
    }
}

// The fields joined by the separator, the line ended; out keeps the capacity
// of the last line.
template <typename Fields> void lineBytes(QByteArray& out, const Fields& fields, const QString& separator)
{
    out.resize(0);
    bool first = true;
    // fields is called with a put callback that adds one field at a time. The separator goes
    // before every field but the first, so "a" and "b" with "," give "a,b\r\n". No fields at all
    // give just "\r\n".
    fields([&](const QString& field) {
        if (!first) {
            appendText(out, separator);
        }
        first = false;
        appendText(out, field);
    });
    out.append("\r\n", 2);
}

// Rejecting separators, "." and ".." keeps createUnique from making a file anywhere but directly
// in folder.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

} // namespace

MonitorFileWriter::MonitorFileWriter() = default;

MonitorFileWriter::~MonitorFileWriter()
{
    abandon();
}

bool MonitorFileWriter::createUnique(const QString& folder, const QString& name, QFile& file, QString* error,
                                     bool locked)
{
    if (!plainName(name)) {
        if (error) {
            *error = QStringLiteral("%1: not a file name").arg(name);
        }
        return false;
    }
    // The split is at the last dot and needs dot > 0: "a.b.txt" gives stem "a.b" and ".txt", while
    // ".txt" stays whole with no extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1; n <= 999; ++n) {
        // Tried in order: "x.txt", "x_2.txt", "x_3.txt" ... up to "x_999.txt".
        const QString candidate = n == 1 ? name : stem + num::sprintf("_%d", n) + extension;
        const QString path = Folders::join(folder, candidate);
        file.setFileName(path);
        // NewOnly makes the open fail on an existing name, so nothing is replaced. Unbuffered
        // hands each write straight to the operating system.
        if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (!locked || ours(filelock::tryLock(file))) {
                return true;
            }
            // Another copy of the program took it for one left behind the
            // moment it was made (and moves or removes it): this one goes on.
            file.close();
            continue;
        }
        // The open failed, yet no file has this name: another name would fail the same way.
        if (!QFileInfo::exists(path)) {
            break; // not a taken name: the folder refuses it
        }
    }
    // The error names the last path tried, whether the 999 names ran out or the loop broke.
    if (error) {
        *error = QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + file.errorString();
    }
    return false;
}

bool MonitorFileWriter::open(const Options& options)
{
    // abandon closes any earlier file first; a buffered one is left Waiting in its holding folder.
    abandon();
    m_options = options;
    m_records = 0;
    m_error.clear();
    m_path.clear();
    QString folder = options.folder;
    if (options.mode == Mode::Buffered) {
        // Only the holding folder is created here. A direct file's folder must already exist.
        folder = options.holdingFolder.isEmpty() ? Folders::monitorHoldingFolder() : options.holdingFolder;
        if (!QDir().mkpath(folder)) {
            m_error = QDir::toNativeSeparators(folder);
            return false;
        }
    }
    // A growing file is held locked, so that no other copy of the program
    // takes it for one a killed run left behind.
    if (!createUnique(folder, options.name, m_file, &m_error, options.mode == Mode::Buffered)) {
        return false;
    }
    m_path = m_file.fileName();
    m_state = State::Open;
    // The header goes through writeLine and is not counted in m_records, so a file with only its
    // header counts as empty at finish.
    if (!writeLine(options.header)) {
        // After a failed header the file is closed and the state is Closed, so finish and abandon
        // leave it as it is.
        m_file.close();
        m_state = State::Closed;
        return false;
    }
    return true;
}

bool MonitorFileWriter::writeBytes()
{
    // A short write counts as a failure, and the caller then does not count the record.
    if (m_file.write(m_line) != m_line.size()) {
        m_error = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + m_file.errorString();
        return false;
    }
    return true;
}

bool MonitorFileWriter::writeLine(const QStringList& fields)
{
    lineBytes(
        m_line,
        [&fields](const auto& put) {
            for (const QString& f : fields) {
                put(f);
            }
        },
        m_options.separator);
    return writeBytes();
}

bool MonitorFileWriter::append(const QStringList& fields)
{
    // Refused in every state but Open, which includes after finish or abandon.
    if (m_state != State::Open) {
        m_error = QStringLiteral("the monitor file is not open");
        return false;
    }
    if (!writeLine(fields)) {
        return false;
    }
    // Counted only after the whole line has been written.
    ++m_records;
    return true;
}

bool MonitorFileWriter::append(const MonitorColumns& columns, const MonitorValues& values)
{
    if (m_state != State::Open) {
        m_error = QStringLiteral("the monitor file is not open");
        return false;
    }
    lineBytes(
        m_line,
        [&columns, &values](const auto& put) {
            for (int code : columns.codes()) {
                put(MonitorColumns::field(values, code));
            }
        },
        m_options.separator);
    if (!writeBytes()) {
        return false;
    }
    ++m_records;
    return true;
}

bool MonitorFileWriter::finish(const QString& folder)
{
    // Closed (never opened, or the header failed) and Done return true, so calling finish again
    // does nothing.
    if (m_state == State::Closed || m_state == State::Done) {
        return true;
    }
    if (m_state == State::Open) {
        if (m_options.mode == Mode::Direct) {
            m_file.close();
            m_state = State::Done;
            return true;
        }
        m_state = State::Waiting; // still open and locked until it has moved
    }
    // A buffered file with only its header is deleted from the holding folder. After abandon,
    // m_file is already closed here.
    if (m_records == 0) {
        QFile::remove(m_path);
        m_file.close();
        m_path.clear();
        m_state = State::Done;
        return true;
    }
    // On failure the state stays Waiting, so finish can be called again.
    if (!moveTo(folder.isEmpty() ? m_options.folder : folder)) {
        return false;
    }
    m_state = State::Done;
    return true;
}

bool MonitorFileWriter::moveTo(const QString& folder)
{
    // A Waiting file is reopened read-only and must be locked by this process before it is copied.
    // If another process holds it, nothing moves.
    if (!m_file.isOpen()) {
        // Abandoned before: held again while it moves.
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::ReadOnly)) {
            m_error = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + m_file.errorString();
            return false;
        }
        if (!ours(filelock::tryLock(m_file))) {
            m_file.close();
            m_error = QDir::toNativeSeparators(m_path);
            return false;
        }
    }
    QString moved;
    if (!moveOpenFile(m_file, folder, moved, m_error)) {
        return false;
    }
    m_path = moved;
    return true;
}

bool MonitorFileWriter::moveOpenFile(QFile& source, const QString& folder, QString& moved, QString& error)
{
    const QString from = source.fileName();
    // The writer's position is at the end after its writes, so the copy rewinds first.
    if (!source.seek(0)) {
        error = QDir::toNativeSeparators(from) + QStringLiteral(": ") + source.errorString();
        return false;
    }
    QFile target;
    // The target takes the source's name, or "_2" ... when that is taken. It is not locked.
    if (!createUnique(folder, QFileInfo(from).fileName(), target, &error)) {
        return false;
    }
    const qint64 size = source.size();
    qint64 copied = 0;
    bool ok = true;
    // Copied in blocks of 64 KiB: 150000 bytes take 65536, 65536 and 18928. An empty read ends the
    // loop as a failure.
    while (ok && copied < size) {
        const QByteArray block = source.read(1 << 16);
        ok = !block.isEmpty() && target.write(block) == block.size();
        copied += block.size();
    }
    // A failed copy deletes the partial target and leaves the source in place and open.
    if (!ok || target.size() != size) {
        error = QDir::toNativeSeparators(target.fileName()) + QStringLiteral(": ") + target.errorString();
        target.close();
        target.remove();
        return false;
    }
    target.close();
    // Removed while still held: no other copy finds it half gone.
    QFile::remove(from);
    source.close();
    moved = target.fileName();
    return true;
}

void MonitorFileWriter::abandon()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    // Only an Open file changes state: a buffered one waits to be moved, a direct one is done.
    // Waiting and Done stay as they are.
    if (m_state == State::Open) {
        m_state = m_options.mode == Mode::Buffered ? State::Waiting : State::Done;
    }
}

QString MonitorFileWriter::fileName() const
{
    // Empty after a buffered file without records was removed, since m_path is cleared then.
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
}

} // namespace ivra
