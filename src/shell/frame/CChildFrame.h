#pragma once
// The MDI child window of the sheet and of the graph of the open sequence. Its
// close box does nothing (the document closes both windows together), its title
// stays the template's ("シート", "グラフ") until the view sets another, and it
// stores its place in the profile when it goes.

#include <QMdiSubWindow>

namespace ivra {

class Profile;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    enum class Kind { Sheet, Graph };

    CChildFrame(Kind kind, Profile& profile, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // "PosGrid" or "PosGraph" and the rectangle section "Grid" or "Graph".
    QString stateKey() const;
    QString rectSection() const;

    // Saves the placement (state 0 normal, 1 maximised, 2 minimised; the
    // rectangle in MDI-area coordinates only when normal) and returns the state.
    int SavePlacement();
    // Places the window by a state and the stored rectangle.
    void RestorePlacement(int state);

    // The window flags of a child window: title, system menu, minimise and
    // maximise boxes, no close box.
    static Qt::WindowFlags flags();

    // Lets the next close go through (the document is closing).
    void allowClose() { m_closeAllowed = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Kind m_kind;
    Profile& m_profile;
    bool m_closeAllowed = false;
};

} // namespace ivra
