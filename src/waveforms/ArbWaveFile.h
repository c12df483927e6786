#pragma once
// The waveform text file: line 1 holds the kind, the parameters of the kind
// and the name; kinds 4 and 6 follow with 1024 sample lines, kind 5 with one
// line per harmonic row, kinds 0 to 3 with nothing.
//
// Fields are separated by "," or TAB: the writer takes the separator it is
// given, the reader takes TAB when line 1 holds one and "," otherwise. Empty
// fields are skipped, numbers read with atoi/atof. Files are written in CP932
// with CR LF and read from CP932 or UTF-8 with CR LF or LF, lines of any length.
//
// Results carry the message to show, in the program's wording; nothing here
// opens a message box. A failed read returns no usable record: callers keep
// what they had.

#include "platform/Notifier.h"
#include "waveforms/ArbWaveRecord.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ivra {

class ArbWaveFile {
public:
    struct ReadResult {
        bool ok = false;
        ArbWaveRecord record;                    // complete only when ok
        QString message;                         // what to show when !ok
        MessageIcon icon = MessageIcon::Warning; // the stop icon for bad contents
    };
    struct WriteResult {
        bool ok = false;
        QString message;
    };

    // The separator of the setting "Ivx": "," for 1, TAB for any other value.
    static QChar separatorFor(int ivx);

    // The layout of line 1: with the name as its last field and the duties
    // in "%.2f", or the first-generation editor's without a name and with
    // the duties in "%.1f" (kinds 0 to 4 only; a reader takes the fields
    // it needs and ignores the rest, so either editor reads the other's
    // files).
    enum class Layout { Named, Unnamed };

    static ReadResult read(const QString& path, Layout layout = Layout::Named);
    // The decoded text of a file.
    static ReadResult parse(QStringView text, Layout layout = Layout::Named);

    // Why a name cannot be written with the separator (the message), or an
    // empty text when it can: it must not be empty, must not hold the
    // separator, a TAB or a line break (the name would come back cut), and
    // must be writable in CP932.
    static QString nameProblem(const QString& name, QChar separator);

    // How a default shape (kind 6) is written: as an edited waveform (kind 4),
    // as every save and slot copy does, or as kind 6, as the default-shape
    // files hold it.
    enum class ShapeKind { AsEdited, AsDefaultShape };

    // The lines of the file, without line ends. Refused (empty, with the
    // message in *message) for a kind outside 0..6 ("Range Error!") and for a
    // name that nameProblem refuses.
    // The unnamed layout refuses kinds outside 0..4 and takes any name.
    static QStringList format(const ArbWaveRecord& record, QChar separator, QString* message,
                              ShapeKind shapeKind = ShapeKind::AsEdited, Layout layout = Layout::Named);

    // Writes the file, replacing it only after a complete write.
    static WriteResult write(const QString& path, const ArbWaveRecord& record, QChar separator,
                             ShapeKind shapeKind = ShapeKind::AsEdited, Layout layout = Layout::Named);

    // Shows a failed result's message through the notifier (OK button).
    static void report(const ReadResult& result);
    static void report(const WriteResult& result);
};

} // namespace ivra
