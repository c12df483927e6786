#pragma once
// Reader and writer of the sequence text file (".ivx", also ".txt"): a header
// line with the frame's sequence settings, one line per step, an empty line
// and the table of the user waveforms the steps use. Written in CP932 with
// CR LF through a temporary file; read from CP932 or UTF-8 with CR LF or LF.

#include "document/StepTable.h"
#include "document/UserWaveCatalog.h"

#include <QString>
#include <QStringList>

namespace ivra {

class CMainDoc;
struct ConfigSettings;

class CSeqFile {
public:
    explicit CSeqFile(CMainDoc* document);

    // Reads the file into the document and, when its header is accepted, the
    // frame's sequence settings. False when the file cannot be opened or its
    // header is refused; the settings are then unchanged.
    bool Load(const QString& path);
    // Writes the document and the frame's sequence settings. False (after its
    // message) when the file cannot be written.
    bool Save(const QString& path);
    // Refills the catalogue cache; false when the user-waveform folder is unknown.
    bool ReadWaveCatalog();

    const QString& path() const { return m_path; }
    const UserWaveCatalog& catalog() const { return m_catalog; }

private:
    CMainDoc* m_document;
    QString m_path;
    UserWaveCatalog m_catalog;
};

}  // namespace ivra
