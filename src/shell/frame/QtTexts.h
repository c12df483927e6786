#pragma once
// Qt's own texts (standard buttons, the file, colour and print dialogs, the
// window menus) in the language of the program's texts: in Japanese, Qt's
// Japanese catalogue (Debian's Qt 6 translations) and, from the string
// table, the few texts that catalogue lacks. In English Qt speaks its own.
// The texts are in use while the object lives.

#include <QTranslator>

#include <memory>

namespace ivra {

class QtTexts {
public:
    explicit QtTexts(bool japanese);
    ~QtTexts();
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;

    // False when the catalogue could not be loaded (the package is missing).
    bool catalogueLoaded() const { return m_catalogueLoaded; }

private:
    QTranslator m_catalogue;
    std::unique_ptr<QTranslator> m_gaps;
    bool m_catalogueLoaded = false;
};

} // namespace ivra
