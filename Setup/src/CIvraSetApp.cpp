/*
 * InitInstance works in a fixed order. First it makes the documents folder, then the series data
 * folder named from the command line, then copies the sample file. When the Mox sample was chosen,
 * it also copies the noise waveform into the folder "data". Each copy reads from sourceOf, which
 * prefers a file under the per-user data location and falls back to the installed samples. Each
 * copy writes through copyReplacing. Every failure goes through fail, which hands the text to the
 * error sink and returns Error.
 */
#include "CIvraSetApp.h"

#include "SeriesWords.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace ivraset {

namespace {

const QString kNoiseWaveform = QStringLiteral("data/NoiseWaveform.csv");

QString join(const QString& folder, const QString& name)
{
    // A folder that already ends in a slash gets no second one, so joining "docs/" and "x" gives
    // "docs/x", not "docs//x".
    if (folder.endsWith(u'/')) {
        return folder + name;
    }
    return folder + u'/' + name;
}

// One folder level; a folder (or anything else) already there counts as made.
bool makeFolder(const QString& path)
{
    // mkdir makes no intermediate levels, so this fails when the parent is missing.
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || errno == EEXIST;
}

// Copies source over target. The old target stays until the new one is complete.
bool copyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            // cancelWriting drops the partly written temporary file.
            out.cancelWriting();
            return false;
        }
        if (n == 0) {
            break;
        }
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

CIvraSetApp::CIvraSetApp(Places places, ErrorSink onError) : m_places(std::move(places)), m_onError(std::move(onError))
{
}

CIvraSetApp::Result CIvraSetApp::fail(const char* text)
{
    if (m_onError) {
        m_onError(QString::fromLatin1(text));
    }
    return Result::Error;
}

QString CIvraSetApp::sourceOf(const QString& relative) const
{
    QString own = join(join(m_places.appData, QStringLiteral("Torvane/QX517-MOX")), relative);
    if (QFileInfo(own).isFile()) {
        return own;
    }
    return join(m_places.installedSamples, relative);
}

CIvraSetApp::Result CIvraSetApp::InitInstance()
{
    const QString& documents = m_places.documents;
    if (documents.isEmpty()) {
        return fail("Error! [Get Public Documents]");
    }
    if (!QFileInfo(documents).isDir() && !makeFolder(documents)) {
        return fail("Error! [Create Documents folder]");
    }
    const QString& line = m_places.commandLine;
    const QString dataFolder = join(documents, dataFolderName(line));
    // The data folder sits one level under documents, which is why the documents check above must
    // come first.
    if (!makeFolder(dataFolder)) {
        return fail("Error! [Create IvraData folder]");
    }
    const QString sample = sampleFileName(line);
    // The data folder already exists here. Without a per-user data location, the copies are
    // skipped and no message goes out.
    if (m_places.appData.isEmpty()) {
        return Result::Silent;
    }
    if (!copyReplacing(sourceOf(sample), join(dataFolder, sample))) {
        return fail("Error! [Copy Ivra file]");
    }
    if (copiesNoiseWaveform(line)) {
        // The folder Ivra's waveform tools and converter use by default.
        if (!makeFolder(join(dataFolder, QStringLiteral("data")))) {
            return fail("Error! [Create IvraData folder]");
        }
        if (!copyReplacing(sourceOf(kNoiseWaveform), join(dataFolder, kNoiseWaveform))) {
            return fail("Error! [Copy Ivra Wave file]");
        }
    }
    return Result::Done;
}

} // namespace ivraset
