/*
 * Checks the waveforms a set of continuous sequences needs before their banks are written. collect
 * reads each listed sequence through a CSeqFile built for the Narla and gathers the distinct
 * waveform names after the sine. missingWaveFile then checks one loaded sequence against the
 * waveform folder, using namesAFile and waveFile to find each named bank's source file.
 */
#include "run/ContinuousWaves.h"

#include "config/ConfigSettings.h"
#include "document/CSeqFile.h"
#include "document/StepColumn.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"

#include <QDir>
#include <QFileInfo>

namespace ivra {

ContinuousWaves::Result ContinuousWaves::collect(const QStringList& paths, const ConfigSettings& settings)
{
    Result r;
    const QString sine = str(seqstext::kSine);
    r.names = QStringList{sine};
    // The reader's context points at this local copy, which lives as long as the reader.
    ConfigSettings copy = settings;
    DocumentContext context;
    context.machineKind = MachineKind::Narla;
    context.settings = &copy;
    context.waveNames = QStringList{sine}; // every other name comes back as the file gives it
    CSeqFile file(context);
    for (const QString& path : paths) {
        ChainSequence entry;
        // A file that cannot be read ends the check with ok still false and the names found so
        // far.
        if (!file.LoadForChainEdit(path, entry)) {
            return r;
        }
        // Mode 1 sequences add no names.
        if (entry.Mode == 1) {
            continue;
        }
        for (int row = 0; row < entry.cells.stepCount(); ++row) {
            // The row's entry in unlistedWaves, when it has one, wins over the Wave cell's text.
            const QString name = entry.unlistedWaves.value(row, entry.cells.cell(row, StepColumn::Wave));
            if (name.isEmpty() || r.names.contains(name)) {
                continue;
            }
            r.names << name;
            // The sine plus 14 others is 15 names, so the 16th name found stops the check with ok
            // false.
            if (r.names.size() > kMostNames) {
                return r;
            }
        }
    }
    r.ok = true;
    return r;
}

bool ContinuousWaves::namesAFile(const QString& name)
{
    // Names such as "a/b", "..", "." or blanks are refused, so that name + ".arb" stays a file
    // directly in the waveform folder.
    return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u'\0') &&
           name != u"." && name != u"..";
}

QString ContinuousWaves::waveFile(const QString& waveFolder, const QString& name)
{
    return QDir(waveFolder).filePath(name + QStringLiteral(".arb"));
}

QString ContinuousWaves::missingWaveFile(const ChainSequence& sequence, const QString& waveFolder)
{
    if (sequence.Mode == 1) {
        return QString();
    }
    const QString sine = str(seqstext::kSine);
    for (int row = 0; row < sequence.cells.stepCount(); ++row) {
        const QString& name = sequence.cells.cell(row, StepColumn::Wave);
        // An empty name or the sine needs no file, so such steps are skipped.
        if (name.isEmpty() || name == sine) {
            continue;
        }
        if (!namesAFile(name)) {
            // Only the first problem is reported: for "a/b" this gives "a/b:" followed by text
            // 3135.
            return name + u':' + str(seqstext::kBadWaveName);
        }
        const QString path = waveFile(waveFolder, name);
        // With no waveform folder set, every named waveform counts as missing.
        if (waveFolder.isEmpty() || !QFileInfo(path).isFile()) {
            return QDir::toNativeSeparators(path) + u'\n' + str(seqstext::kFileMissing);
        }
    }
    return QString();
}

} // namespace ivra
