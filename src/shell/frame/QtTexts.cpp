/*
 * Makes Qt's own texts Japanese while a QtTexts lives. The constructor loads Qt's Japanese
 * catalogue from Qt's translations folder and installs it, then installs a GapTexts. GapTexts
 * answers a few file-type texts from the string table, looked up by context and source text. Qt
 * asks the most recently installed translator first, so GapTexts is asked before the catalogue,
 * and an empty answer from it falls through to the catalogue. The destructor removes each
 * translator only if it was installed.
 */
#include "shell/frame/QtTexts.h"

#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace ivra {

namespace {

// Texts of Qt's that its Japanese catalogue leaves in English: the file
// types of the file dialog's list.
struct Gap {
    const char* context;
    const char* source;
    int text;
};

// Each entry maps a Qt context and English source text to a string-table id; "Folder" and "File
// Folder" share one id.
constexpr Gap kGaps[] = {
    {"QAbstractFileIconProvider", "Drive", 724},   {"QAbstractFileIconProvider", "File", 726},
    {"QAbstractFileIconProvider", "Folder", 725},  {"QAbstractFileIconProvider", "File Folder", 725},
    {"QAbstractFileIconProvider", "Alias", 727},   {"QAbstractFileIconProvider", "Shortcut", 728},
    {"QAbstractFileIconProvider", "Unknown", 729},
};

class GapTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        // strcmp cannot compare a null pointer, so a null context or source gets an empty answer.
        if (context == nullptr || source == nullptr) {
            return QString();
        }
        for (const Gap& g : kGaps) {
            // Matching is exact and case-sensitive on both the context and the source.
            if (std::strcmp(g.context, context) == 0 && std::strcmp(g.source, source) == 0) {
                return str(g.text);
            }
        }
        return QString(); // the other translators (Qt's catalogue) answer
    }
    // Reports non-empty though it loads no file, since its texts come from the table above.
    bool isEmpty() const override { return false; }
};

} // namespace

QtTexts::QtTexts(bool japanese)
{
    if (!japanese) {
        return;
    }
    // Tries file names built from "qt", the "_" separator and the Japanese locale's UI languages,
    // such as qt_ja. If none loads, the flag stays false and the catalogue is not installed.
    m_catalogueLoaded = m_catalogue.load(QLocale(QLocale::Japanese), QStringLiteral("qt"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_catalogueLoaded) {
        QCoreApplication::installTranslator(&m_catalogue);
    }
    // Installed whether or not the catalogue loaded, and after it, so Qt consults this one first.
    m_gaps = std::make_unique<GapTexts>();
    QCoreApplication::installTranslator(m_gaps.get());
}

QtTexts::~QtTexts()
{
    // m_gaps is set only for Japanese, so an English instance removes nothing.
    if (m_gaps) {
        QCoreApplication::removeTranslator(m_gaps.get());
    }
    if (m_catalogueLoaded) {
        QCoreApplication::removeTranslator(&m_catalogue);
    }
}

} // namespace ivra
