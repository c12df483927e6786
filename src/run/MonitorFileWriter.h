#pragma once
// One monitor file (a run's or direct control's): a header line of column
// titles and one record line per sample, fields joined by the separator,
// lines in CP932 ended by CR LF. Every record is written through to the file
// as it is appended, so a process killed at any moment loses no record
// appended before.
//
// Direct mode writes the file in its folder from the start. Buffered mode
// keeps the folder of the file untouched while the run goes on (a slow or
// network folder cannot hold up the sampling): the file grows in a holding
// folder on the local disk and is moved into its folder when the run has
// ended. Memory stays the same however many records a file gets.
//
// A file is never replaced: when the name is taken (two starts within one
// second), "_2", "_3" ... is added before the extension.
//
// A file in the holding folder is held locked (filelock) from its start until
// it has moved or is abandoned: what another copy of the program finds there
// unlocked was left by a run that ended without moving it (HeldMonitorFiles).
//
//   MonitorFileWriter w;
//   MonitorColumns columns({0, 1, 2}, {0, 1, 2}, passTime);
//   w.open({folder, monitorFileName("Ivra_", start, ext), ",", columns.titles()});
//   w.append(columns, {monitorTimeText(ms, passTime), volt, curr});
//   ...
//   w.finish();

#include "run/MonitorColumns.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace ivra {

class MonitorFileWriter {
public:
    enum class Mode { Direct, Buffered };

    struct Options {
        QString folder;     // where the file goes
        QString name;       // a plain file name (monitorFileName)
        QString separator;  // "," or TAB
        QStringList header; // the column titles
        Mode mode = Mode::Direct;
        QString holdingFolder; // buffered mode: where the file grows (empty: Folders::monitorHoldingFolder)
    };

    MonitorFileWriter();
    ~MonitorFileWriter();
    MonitorFileWriter(const MonitorFileWriter&) = delete;
    MonitorFileWriter& operator=(const MonitorFileWriter&) = delete;

    // Creates the file (direct: in its folder; buffered: in the holding
    // folder, made when missing) and writes the header. False with
    // errorString() when it cannot be created; nothing is left open then.
    bool open(const Options& options);
    // One record: the fields joined by the separator, the line ended.
    // False with errorString() when the write failed.
    bool append(const QStringList& fields);
    // The same for the columns' fields of one sample.
    bool append(const MonitorColumns& columns, const MonitorValues& values);

    // Ends the file. Direct mode: closes it. Buffered mode: moves it into
    // folder (empty: the folder of the options) under a free name; a file
    // without records is removed and nothing is written. False with
    // errorString() when the file cannot be made there: the records stay
    // where they wait (filePath()), and finish may be called again, with
    // this or another folder.
    bool finish(const QString& folder = QString());
    // Closes the file where it is now (a buffered file stays in the holding
    // folder) without moving it.
    void abandon();

    // Taking records (between open and finish or abandon).
    bool isOpen() const { return m_state == State::Open; }
    // A buffered file whose records wait to be moved (after a failed finish
    // or an abandon).
    bool isWaiting() const { return m_state == State::Waiting; }
    Mode mode() const { return m_options.mode; }
    long long records() const { return m_records; }
    // The file's name and path where it is now (after a buffered finish: its
    // final place; empty when a buffered file without records was removed).
    QString fileName() const;
    QString filePath() const { return m_path; }
    QString errorString() const { return m_error; }

    // Creates folder/name, or the first free name with "_2", "_3" ... before
    // the extension, never replacing a file. Opened for unbuffered reading
    // and writing; locked: held locked (filelock) as well.
    static bool createUnique(const QString& folder, const QString& name, QFile& file, QString* error,
                             bool locked = false);
    // Copies an open file from its start into folder under its own name (or
    // the first free one, as createUnique), then removes and closes it; the
    // new path in moved. False with error: the file stays where it is, open.
    static bool moveOpenFile(QFile& source, const QString& folder, QString& moved, QString& error);

private:
    enum class State { Closed, Open, Waiting, Done };
    bool writeLine(const QStringList& fields);
    bool writeBytes();
    bool moveTo(const QString& folder);

    Options m_options;
    State m_state = State::Closed;
    QFile m_file;
    QString m_path;
    QString m_error;
    QByteArray m_line;
    long long m_records = 0;
};

} // namespace ivra
