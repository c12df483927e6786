#pragma once
// The two searches of the command line: the series word that names the data
// folder, and the one that names the sample sequence file. Both look at the
// whole command line, the program's own path included, for the first word of
// their table that it contains; the search is case-sensitive.

#include <QString>

namespace ivraset {

// "IvraJor", "IvraLom" ... "IvraMox"; "IvraData" when no word is found.
QString dataFolderName(const QString& commandLine);

// "NarTestData.ivx", "SovTestData.ivx", "NarmTestData.ivx", "MoxTestData.ivx";
// "TestData.ivx" when no word is found.
QString sampleFileName(const QString& commandLine);

// True when the sample search found the Mox word: the noise waveform goes too.
bool copiesNoiseWaveform(const QString& commandLine);

} // namespace ivraset
