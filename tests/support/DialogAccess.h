#pragma once
// Checks shared by the dialog tests: every input control can be reached by
// the name a screen reader gives it (an accessible name, a label buddy beside
// it, or a button's own text; the edit of an editable combo box by an
// accessible name of its own), and a dialog shown with the English texts
// carries no Japanese text.

#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ivra::test {

// Describes a control for a failure message.
inline QString describeControl(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
           (w->objectName().isEmpty() ? QStringLiteral("(no object name)") : w->objectName());
}

// The name a screen reader gives the control: its accessible name, else the
// text of a label whose buddy it is, which Qt finds only among the control's
// siblings.
inline QString spokenName(const QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
    return a ? a->text(QAccessible::Name).trimmed() : w->accessibleName().trimmed();
}

// The input controls of the dialog (shown or shown with it) that a screen
// reader cannot name. Empty when all are named.
inline QStringList unnamedControls(const QWidget& dialog)
{
    QStringList unnamed;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        // The edit inside a spin box belongs to that control. The edit of an
        // editable combo box is a control of its own to a screen reader,
        // which neither the combo box's name nor its buddy names.
        if (const auto* combo = qobject_cast<const QComboBox*>(w->parentWidget())) {
            if (w == combo->lineEdit() && combo->isVisibleTo(&dialog) && w->accessibleName().trimmed().isEmpty())
                unnamed.append(describeControl(combo) + QStringLiteral("'s edit"));
            continue;
        }
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        const bool input = button || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractSpinBox*>(w);
        if (!input || !w->isVisibleTo(&dialog))
            continue;
        if (!spokenName(w).isEmpty())
            continue;
        if (button && !button->text().remove(QLatin1Char('&')).trimmed().isEmpty())
            continue;
        unnamed.append(describeControl(w));
    }
    return unnamed;
}

// The mnemonic of a text, in small letters ("&&" is an ampersand); null
// when it has none.
inline QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

// The mnemonics of the dialog (its controls shown with it: buttons, labels,
// group boxes, tabs) that more than one control carries, and the labels whose
// "&" shows as itself for want of a buddy. Empty when there are none.
inline QStringList mnemonicClashes(const QWidget& dialog)
{
    std::map<QChar, QStringList> carriers;
    QStringList found;
    const auto note = [&](const QString& text) {
        const QChar m = mnemonicOf(text);
        if (!m.isNull())
            carriers[m].append(text);
    };
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            note(button->text());
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Outside text is shown as plain text; rich text writes "&amp;".
            if (label->textFormat() == Qt::PlainText || Qt::mightBeRichText(label->text()))
                continue;
            if (label->buddy() == nullptr && !mnemonicOf(label->text()).isNull())
                found.append(QStringLiteral("label without a buddy shows its \"&\": ") + label->text());
            note(label->text());
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            note(group->title());
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                note(tabs->tabText(i));
        }
    }
    for (const auto& [m, texts] : carriers) {
        if (texts.size() > 1)
            found.append(QString(m) + QStringLiteral(" in ") + texts.join(QStringLiteral(", ")));
    }
    return found;
}

// The controls of a shown dialog that its layout gives less room than they
// need to show their texts whole: labels, buttons, edits and lists smaller
// than their minimum size hint. Empty when none is cut.
inline QStringList squeezedControls(const QWidget& dialog)
{
    QStringList found;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() == nullptr || w->parentWidget()->layout() == nullptr)
            continue;
        const bool shown = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
        if (!shown || qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        // A control given a size of its own (an arrow button, a "..." button)
        // is drawn for that size.
        const QSize need = w->minimumSizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        if (w->width() < need.width() || w->height() < need.height()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(w))
                text = label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                text = button->text();
            found.append(describeControl(w) + QStringLiteral(" \"") + text + QStringLiteral("\" ") +
                         QString::number(w->width()) + u'x' + QString::number(w->height()) + QStringLiteral(" < ") +
                         QString::number(need.width()) + u'x' + QString::number(need.height()));
        }
    }
    return found;
}

// True for hiragana, katakana, CJK ideographs and full-width forms.
inline bool hasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The texts the dialog shows or tells a screen reader that are Japanese.
inline QStringList japaneseTexts(const QWidget& dialog)
{
    QStringList found;
    const auto check = [&found](const QString& text) {
        if (hasJapanese(text))
            found.append(text);
    };
    check(dialog.windowTitle());
    QList<const QWidget*> widgets{&dialog};
    for (const QWidget* w : dialog.findChildren<QWidget*>())
        widgets.append(w);
    for (const QWidget* w : widgets) {
        check(w->toolTip());
        check(w->accessibleName());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            check(label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            check(button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            check(group->title());
        else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i));
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(tabs->tabText(i));
        }
    }
    return found;
}

using DialogFactory = std::function<std::unique_ptr<QWidget>()>;
using NamedDialogs = std::vector<std::pair<const char*, DialogFactory>>;

// Builds each dialog in Japanese and with the English library loaded: every
// input control must be named in both, and the English dialog must show no
// Japanese text and lead each mnemonic to one control (the Japanese texts
// keep the mnemonics they are given). The Japanese texts are back in place afterwards.
inline void expectNamedInBothLanguages(const NamedDialogs& dialogs)
{
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        for (const auto& [name, make] : dialogs) {
            SCOPED_TRACE(std::string(name) + (english ? " (English)" : " (Japanese)"));
            const std::unique_ptr<QWidget> dialog = make();
            EXPECT_EQ(unnamedControls(*dialog).join(QStringLiteral(" | ")).toStdString(), "");
            if (english) {
                EXPECT_EQ(japaneseTexts(*dialog).join(QStringLiteral(" | ")).toStdString(), "");
                EXPECT_EQ(mnemonicClashes(*dialog).join(QStringLiteral(" | ")).toStdString(), "");
            } else {
                EXPECT_FALSE(japaneseTexts(*dialog).isEmpty()) << "the built-in texts are Japanese";
            }
        }
    }
    StringTable::useJapanese();
}

} // namespace ivra::test
