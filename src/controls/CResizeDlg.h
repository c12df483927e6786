#pragma once
// Base of the dialogs the user can resize. A derived dialog places its
// controls, sizes itself, calls OnInitDialog and then AddControl for every
// control that follows the size, with an anchor kind per edge. On each size
// change the registered controls are moved or stretched in one batch. The
// dialog gets a size grip in its lower right corner, cannot be made smaller
// than its initial size, and can have either dimension fixed. A dialog laid
// out by a layout grows, when it first shows, to what its controls need in
// the fonts and the language at hand: to the layout's preferred size when it
// has set no size of its own, never below the layout's minimum; that size is
// then its initial size.
//
// SavePlacement and RestorePlacement keep the window in the profile under
// the dialog's window word ("PosRun", "TopRun", "LeftRun" ...).

#include "controls/OkButtonDialog.h"
#include "controls/ResizeAnchors.h"

#include <QList>
#include <QPointer>
#include <QRect>

class QSizeGrip;

namespace ivra {

class Profile;

class CResizeDlg : public OkButtonDialog {
    Q_OBJECT
public:
    enum Flags { Exclude = 1, Repaint = 2 };

    explicit CResizeDlg(QWidget* parent = nullptr);
    ~CResizeDlg() override;

    // Records the initial client size, creates the grip and fixes the
    // minimum size. Runs by itself at the first showing when not called.
    void OnInitDialog();

    // Registers a control (a second call for the same control replaces the
    // first). The ratios are used by the kinds Ratio (and computed for
    // Centre and Proportional).
    void AddControl(QWidget* control, AnchorKind left, AnchorKind right, AnchorKind top, AnchorKind bottom,
                    int flags = 0, double xRatio = -1.0, double xGrowth = -1.0, double yRatio = -1.0,
                    double yGrowth = -1.0);
    void SetResizable(bool horizontal, bool vertical);
    // Replaces the stored place of a control (its present place when rect is
    // null). Returns 0, or -1 when the control is not registered.
    int UpdateControlRect(QWidget* control, const QRect* rect);

    // Before OnInitDialog: a triangular grip instead of the square one.
    void setTriangularGrip(bool triangular) { m_triangularGrip = triangular; }

    void SavePlacement(Profile& profile, const QString& word) const;
    // Maximised when "Pos" + word is 1, else moved to the stored rectangle
    // (a rectangle that is empty or lies on no screen is ignored). Call it
    // after OnInitDialog, so that the template size stays the minimum; the
    // caller decides by its own setting ("bPos") whether to restore at all.
    void RestorePlacement(const Profile& profile, const QString& word);

    const QList<ResizeEntry>& entries() const { return m_entries; }
    QSizeGrip* sizeGrip() const { return m_grip; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyResizable();
    void fitLayout();
    QWidget* controlOf(const ResizeEntry& entry) const;

    QList<ResizeEntry> m_entries;
    QList<QPointer<QWidget>> m_controls; // indexed by entry id
    QRect m_lastClient;
    QRect m_initialClient;
    bool m_initialised = false;
    bool m_fitted = false;
    bool m_horizontal = true;
    bool m_vertical = true;
    bool m_triangularGrip = false;
    QSizeGrip* m_grip = nullptr;
};

} // namespace ivra
