#include "controls/ComboEditName.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ivra {

namespace {

// A label's text as a control's name: without its mnemonic (a Japanese
// text's "(&A)" as a whole; "&&" is an ampersand), its colon and the blanks
// around them.
QString labelAsName(QString label)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(&\\w\\)"));
    label.remove(bracketed);
    QString name;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;
        }
        name.append(label[i]);
    }
    name = name.trimmed();
    while (name.endsWith(u':') || name.endsWith(QChar(0xFF1A))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name;
}

} // namespace

void nameComboEdit(QComboBox& combo)
{
    QLineEdit* edit = combo.lineEdit();
    if (edit == nullptr) {
        return;
    }
    QString name = combo.accessibleName();
    if (name.isEmpty()) {
        for (const QLabel* label : combo.window()->findChildren<QLabel*>()) {
            if (label->buddy() == &combo) {
                name = labelAsName(label->text());
                break;
            }
        }
    }
    edit->setAccessibleName(name);
}

} // namespace ivra
