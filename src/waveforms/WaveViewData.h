#pragma once
// What the waveform view shows, apart from its widgets: the rows of its slot
// list from the catalogue, the marks its check against the instrument gives,
// the text of the check's result, and the preview of each of the 19 AC
// waveforms. A preview shows the points the slot holds: a preview file is
// made into points by the same generator as the editor's and the slot
// write's.

#include "platform/Notifier.h"
#include "waveforms/WaveShapes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ivra {

class UserWaveCatalog;

namespace waveview {

struct SlotRow {
    QString number; // "1" to "16"
    QString name;
    QString file;
    QString remark; // the writing date, "--" for a factory slot, or the check's mark
};

// The sixteen rows of the slot list.
QList<SlotRow> slotRows(const UserWaveCatalog& catalog, bool english);
// The date a title "Ivx" + yymmddHHMMSS was written: "yy/mm/dd hh:mm:ss",
// in English "mm/dd/yy hh:mm:ss".
QString writingDate(const QString& title, bool english);

enum class Mark { None, Unknown, Factory };
// The marks of the check: a factory slot whose instrument title lacks its
// factory title is unknown; a written slot whose title lacks the
// catalogue's is a factory slot when the title is exactly a factory title,
// else unknown. titles are the instrument's, slot 1 first.
QList<Mark> checkMarks(const UserWaveCatalog& catalog, const QStringList& titles);
// "× 不明な波形" or "× デフォルト波形".
QString markText(Mark mark);
// The check's result: the time in the format of text 463, then whether the
// instrument matched.
QString resultText(const QDateTime& when, bool matched);
// A strftime format with %y %m %d %H %M %S %% applied to the time.
QString formatTime(const QString& format, const QDateTime& when);

// Where the preview of waveform number n (0..18) comes from: its caption and
// the file in the user-waveform folder (none for the sine).
struct PreviewSource {
    QString caption;
    QString fileName; // empty: the sine, drawn without a file
};
PreviewSource previewSource(int n, const UserWaveCatalog& catalog);

struct PreviewPoints {
    bool ok = false;
    wave::WavePoints points{};
    QString message;
    MessageIcon icon = MessageIcon::Warning;
};
// The points of a preview file (its kind's parameters made into points, or
// its samples).
PreviewPoints previewPoints(const QString& path);
// The sine preview.
wave::WavePoints sinePoints();

} // namespace waveview
} // namespace ivra
