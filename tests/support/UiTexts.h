#pragma once
// Collects every text a window shows or tells a screen reader: titles, labels,
// buttons, group and tab titles, combo items, tool tips, accessible names,
// table headers and cells, menus with their sub-menus, tool-bar actions and the
// system menu of MDI windows. The language checks then look for texts of the
// other language: Japanese in the English UI, English words in the Japanese UI.

#include "support/DialogAccess.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

namespace ivra::test {

class UiTexts {
public:
    struct Item {
        QString where;
        QString text;
    };

    void add(const QString& where, const QString& text)
    {
        if (!text.trimmed().isEmpty())
            m_items.append({where, text});
    }

    void addMenu(const QMenu& menu, const QString& where)
    {
        add(where, menu.title());
        for (const QAction* a : menu.actions())
            addAction(*a, where);
    }

    void addAction(const QAction& action, const QString& where)
    {
        if (action.isSeparator())
            return;
        const QString at = where + QStringLiteral(" > ") + action.text();
        add(where, action.text());
        add(at, action.toolTip());
        add(at, action.statusTip());
        if (action.menu() && !m_menus.contains(action.menu())) {
            m_menus.insert(action.menu());
            addMenu(*action.menu(), at);
        }
    }

    // The widget and everything inside it that shows with it (a control
    // hidden in this layout shows in another, which its caller walks).
    void addWidget(const QWidget& top, const QString& where)
    {
        QList<const QWidget*> widgets{&top};
        for (const QWidget* w : top.findChildren<QWidget*>())
            if (w->isVisibleTo(&top))
                widgets.append(w);
        for (const QWidget* w : widgets)
            addOne(*w, where + QStringLiteral(" > ") + describeControl(w));
    }

    const QList<Item>& items() const { return m_items; }

    // The texts that hold Japanese.
    QStringList japanese() const
    {
        QStringList found;
        for (const Item& i : m_items)
            if (hasJapanese(i.text))
                found << i.where + QStringLiteral(": ") + i.text;
        return found;
    }

    // The texts without Japanese that hold an English word (two letters or
    // more, one of them small) other than the allowed ones, and that are not
    // one of the allowed whole texts. Paths (a file name in a title, a recent
    // file, a device) are data, not words.
    QStringList english(const QSet<QString>& allowedWords, const QSet<QString>& allowedTexts) const
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        static const QRegularExpression path(QStringLiteral("\\S*/\\S*"));
        QStringList found;
        for (const Item& i : m_items) {
            if (hasJapanese(i.text) || allowedTexts.contains(i.text))
                continue;
            const QString words = QString(i.text).remove(path);
            auto it = word.globalMatch(words);
            while (it.hasNext()) {
                const QString w = it.next().captured();
                if (w != w.toUpper() && !allowedWords.contains(w)) {
                    found << i.where + QStringLiteral(": ") + i.text;
                    break;
                }
            }
        }
        return found;
    }

private:
    void addOne(const QWidget& w, const QString& where)
    {
        if (w.isWindow())
            add(where, w.windowTitle());
        add(where, w.toolTip());
        add(where, w.statusTip());
        add(where, w.whatsThis());
        add(where, w.accessibleName());
        add(where, w.accessibleDescription());
        for (const QAction* a : w.actions())
            addAction(*a, where);
        if (const auto* label = qobject_cast<const QLabel*>(&w))
            add(where, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
            add(where, button->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(&w))
            add(where, group->title());
        else if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
            add(where, edit->placeholderText());
        else if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(where, combo->itemText(i));
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(&w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(where, tabs->tabText(i));
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(&w)) {
            for (const QAction* a : bar->actions())
                addAction(*a, where);
        } else if (const auto* tools = qobject_cast<const QToolBar*>(&w)) {
            add(where, tools->windowTitle());
        } else if (const auto* sub = qobject_cast<const QMdiSubWindow*>(&w)) {
            add(where, sub->windowTitle());
            if (const QMenu* system = sub->systemMenu())
                addMenu(*system, where + QStringLiteral(" system menu"));
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
            // The file dialog's places are folders by their names (data, as
            // the file names are); which ones depends on the dialogs before.
            if (w.objectName() != QStringLiteral("sidebar") || !qobject_cast<const QFileDialog*>(w.window()))
                addModel(view->model(), where);
        }
    }

    void addModel(const QAbstractItemModel* model, const QString& where)
    {
        if (model == nullptr)
            return;
        // A file list shows names, sizes and dates of the files (data, and
        // dates in the format of the system's language); its types are texts.
        const bool files = qobject_cast<const QFileSystemModel*>(model) != nullptr;
        // The headers and the cells of the first rows (the rest look alike).
        const int rows = qMin(model->rowCount(), 64);
        for (int c = 0; c < model->columnCount(); ++c) {
            add(where + QStringLiteral(" header"), model->headerData(c, Qt::Horizontal).toString());
            if (files && c != 2)
                continue;
            for (int r = 0; r < rows; ++r)
                add(where + QStringLiteral(" cell"), model->index(r, c).data().toString());
        }
    }

    QList<Item> m_items;
    QSet<const QMenu*> m_menus;
};

} // namespace ivra::test
