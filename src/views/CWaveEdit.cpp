/*
 * Builds the image view's top-level window around one CWaveEditVw and restores its placement from
 * the profile. It opens maximized when "PosWaveVw2" is 1; otherwise it uses the saved rectangle
 * when "bWaveVw2" is 1, clamped to the primary screen. SavePlacement writes these keys back.
 * closeEvent refuses every close until closeFromOwner, after saving, sets m_closing.
 */
#include "views/CWaveEdit.h"

#include "controls/WindowPlacement.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "views/CWaveEditVw.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace ivra::views {

namespace {
const QString kSection; // the unnamed window section
}

CWaveEdit::CWaveEdit(Profile* profile, bool savePositions, bool* firstShowingInRun, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_profile(profile), m_view(new CWaveEditVw(profile, this))
{
    setWindowTitle(str(367)); // "イメージビュー"
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Geometry used when neither the maximized flag nor a valid saved rectangle applies.
    setGeometry(350, 350, 450, 200);

    // Without a profile this stays 0, so the default geometry is kept.
    int saved = m_profile != nullptr ? m_profile->getInt(kSection, QStringLiteral("bWaveVw2"), 0) : 0;
    // Without savePositions, the first showing in a run ignores the saved rectangle and marks the
    // run, and later showings in the same run reuse it; with savePositions the stored rectangle is
    // honoured each time.
    if (firstShowingInRun != nullptr) {
        if (savePositions) {
            *firstShowingInRun = true;
        } else if (!*firstShowingInRun) {
            *firstShowingInRun = true;
            saved = 0;
        }
    }
    // The maximized flag is read regardless of the first-showing rule; showMaximized also shows
    // the window, so returning skips the show() below.
    if (m_profile != nullptr && m_profile->getInt(kSection, QStringLiteral("PosWaveVw2"), 0) == 1) {
        showMaximized();
        return;
    }
    if (saved == 1 && m_profile != nullptr) {
        const int left = m_profile->getInt(kSection, QStringLiteral("LeftWaveVw2"), 135);
        const int top = m_profile->getInt(kSection, QStringLiteral("TopWaveVw2"), 124);
        const int right = m_profile->getInt(kSection, QStringLiteral("RightWaveVw2"), 516);
        const int bottom = m_profile->getInt(kSection, QStringLiteral("BottomWaveVw2"), 372);
        // A saved rectangle with zero or negative width or height is ignored, leaving the default
        // geometry.
        if (right > left && bottom > top) {
            // Held to the screen, as a profile may hold any size.
            const QScreen* screen = QGuiApplication::primaryScreen();
            setGeometry(
                placeableRect(AnchorRect{left, top, right, bottom}, screen ? screen->availableGeometry() : QRect()));
        }
    }
    show();
}

CWaveEdit::~CWaveEdit() = default;

void CWaveEdit::SavePlacement()
{
    if (m_profile == nullptr)
        return;
    if (isMaximized()) {
        m_profile->writeInt(kSection, QStringLiteral("PosWaveVw2"), 1);
        return;
    }
    // Right and bottom are stored as x+width and y+height: geometry (350, 350, 450, 200) stores
    // right 800 and bottom 550.
    m_profile->writeInt(kSection, QStringLiteral("PosWaveVw2"), 0);
    const QRect r = geometry();
    m_profile->writeInt(kSection, QStringLiteral("TopWaveVw2"), r.y());
    m_profile->writeInt(kSection, QStringLiteral("LeftWaveVw2"), r.x());
    m_profile->writeInt(kSection, QStringLiteral("BottomWaveVw2"), r.y() + r.height());
    m_profile->writeInt(kSection, QStringLiteral("RightWaveVw2"), r.x() + r.width());
    m_profile->writeInt(kSection, QStringLiteral("bWaveVw2"), 1);
}

void CWaveEdit::closeFromOwner()
{
    // Placement is taken before closing, while the window still has its geometry.
    SavePlacement();
    m_closing = true;
    close();
}

void CWaveEdit::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when its title bar's close is used.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

} // namespace ivra::views
