/*
 * Builds context menus from command numbers. Each action's text comes from the string table and
 * its data holds the command. exec maps the chosen action back to that number.
 */
#include "charts/gui/ChartMenu.h"

#include "platform/StringTable.h"

namespace ivra {

ChartMenu::ChartMenu(int menuId) : m_id(menuId)
{
}

QAction* ChartMenu::add(int command, int check, bool enabled)
{
    return add(&m_menu, command, check, enabled);
}

QAction* ChartMenu::add(QMenu* into, int command, int check, bool enabled)
{
    // The menu's own text for the command wins; when it is empty, the command's general text is
    // used instead.
    QString t = StringTable::text(StringTable::menuItemKey(m_id, command));
    if (t.isEmpty()) {
        t = StringTable::text(StringTable::commandKey(command));
    }
    QAction* a = into->addAction(t);
    a->setData(command);
    // A negative check leaves the item without a check mark.
    if (check >= 0) {
        a->setCheckable(true);
        a->setChecked(check == 1);
    }
    a->setEnabled(enabled);
    return a;
}

QMenu* ChartMenu::addSubmenu(int index)
{
    return m_menu.addMenu(StringTable::text(StringTable::popupKey(m_id, index)));
}

QAction* ChartMenu::action(int command) const
{
    // findChildren searches recursively, so items inside submenus are found too; the submenu
    // entries themselves are skipped.
    const QList<QAction*> all = m_menu.findChildren<QAction*>();
    for (QAction* a : all) {
        if (a->data().toInt() == command && !a->menu()) {
            return a;
        }
    }
    return nullptr;
}

int ChartMenu::exec(const QPoint& globalPos)
{
    QAction* chosen = m_menu.exec(globalPos);
    // Dismissing the menu gives 0, which no command number uses.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

} // namespace ivra
