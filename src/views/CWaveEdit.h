#pragma once
// The image view's own window ("イメージビュー"): a frame with one CWaveEditVw,
// created and destroyed by the main frame when the waveform view is switched
// on and off. The user cannot close it from its title bar; its placement is
// kept in the profile (keys "bWaveVw2", "PosWaveVw2", "TopWaveVw2" ...).

#include <QWidget>

namespace ivra {
class Profile;
}

namespace ivra::views {

class CWaveEditVw;

class CWaveEdit final : public QWidget {
public:
    // firstShowingInRun: the main frame's flag that the image view was shown in
    // this run; savePositions: the main frame's "bPos".
    CWaveEdit(Profile* profile, bool savePositions, bool* firstShowingInRun, QWidget* owner = nullptr);
    ~CWaveEdit() override;

    CWaveEditVw* view() const { return m_view; }
    void SavePlacement();
    // Lets the main frame close the window (the title bar's close does nothing).
    void closeFromOwner();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Profile* m_profile;
    CWaveEditVw* m_view;
    bool m_closing = false;
};

} // namespace ivra::views
