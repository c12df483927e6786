#pragma once
// The header line of the sequence file: the mode keyword, the speed (the
// polarity for Mox) and the time unit, and for Mox the options and program
// groups. The reader fills a copy of the settings that the caller commits.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ivra {

struct ConfigSettings;
struct MoxModeSettings;

namespace SeqHeader {

// The header values that are not Mox options, as the file gives them.
struct Core {
    int Mode = 0;
    int bCv = 0;
    int bCc = 0;
    int Acs = 0;
    int SeqMode = 0;
    int SeqMode2 = 0;
    int Unit = 1;
    int Unit2 = 1;
};

// The separator that is not d (TAB for ",", "," for TAB).
QChar otherSeparator(QChar d);

// The fields of the header line split at d; when the first one is longer than
// a mode keyword (4 characters), the file uses the other separator: d becomes
// that one, for the whole file, and the line is split again.
QStringList fields(QStringView header, QChar& d);

// Fields 1 to 3 of the header into core. Returns 0, or the number of the text
// for the first missing field (306, 307, 308).
int readCore(const QStringList& fields, int machineKind, Core& core);

Core coreOf(const ConfigSettings& settings);
void putCore(const Core& core, ConfigSettings& settings);

// The Mox options from field 4 on. False when an expected field is missing or
// the group count is beyond the sixteen groups the settings hold.
bool readMoxOptions(const QStringList& fields, MoxModeSettings& m);

// The header line for the machine kind, in the forms the reader takes back unchanged.
QString line(int machineKind, const ConfigSettings& settings, QChar d);

} // namespace SeqHeader
} // namespace ivra
