#pragma once
// The context menus of the graph controls: items carry their command numbers;
// texts come from the string table: the menu's own text of a command where
// one menu words it differently, else the command's text.

#include <QMenu>
#include <QString>

namespace ivra {

class ChartMenu {
public:
    explicit ChartMenu(int menuId);

    // check: -1 no check mark, 0 unchecked, 1 checked.
    QAction* add(int command, int check = -1, bool enabled = true);
    QAction* add(QMenu* into, int command, int check = -1, bool enabled = true);
    // The menu's sub-menu by its position among the menu's sub-menus.
    QMenu* addSubmenu(int index);
    void addSeparator() { m_menu.addSeparator(); }

    QMenu& menu() { return m_menu; }
    // The action of a command, or nullptr (tests, update handlers).
    QAction* action(int command) const;
    // Shows the menu at a screen position; the chosen command or 0.
    int exec(const QPoint& globalPos);

private:
    int m_id;
    QMenu m_menu;
};

} // namespace ivra
