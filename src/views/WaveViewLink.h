#pragma once
// What the sheet and the graph view use of the waveform view while it is open:
// whether its follow box ("連動する") is on, its title, and showing one
// waveform number in its list and preview. The waveform tools implement it.

#include <QString>

namespace ivra::views {

class WaveViewLink {
public:
    virtual ~WaveViewLink() = default;
    virtual bool followOn() const = 0;
    virtual void setTitle(const QString& title) = 0;
    // Selects waveform number n (0..18) in the view's list and plots it.
    virtual void showWave(int n) = 0;
};

// "波形ビュー" and "波形ビュー - ステップ<n>".
QString waveViewTitle();
QString waveViewStepTitle(int step);

} // namespace ivra::views
