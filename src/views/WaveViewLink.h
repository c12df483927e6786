#pragma once
// What the sheet and the graph view use of the waveform view while it is open:
// whether its follow box ("連動する") is on, its title, and showing one
// waveform number in its list and preview. The waveform tools implement it.

#include <QList>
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

// The waveform view as the transfer of the series other than Mox uses it
// while it writes the waveform banks (the view that implements WaveViewLink
// implements this too).
class WaveViewWriteInfo {
public:
    virtual ~WaveViewWriteInfo() = default;
    virtual bool followOn() const = 0;
    // The page shown: 0 the waveform, 1 the write information.
    virtual int pageIndex() const = 0;
    virtual void showPage(int index) = 0;
    // The write information: emptied to its rows "1" to "16", and the
    // waveform name of one row (bank).
    virtual void clearWriteInfo() = 0;
    virtual void setWriteInfoName(int row, const QString& name) = 0;
    // Selects the waveform of that name in the view's list and plots the
    // bank written from it: its 12-bit samples, or (none) the peak clip of
    // the crest factor.
    virtual void showBankWave(const QString& name, const QList<int>& samples, double crest) = 0;
    // Fills the view's list again from the frame's waveform names.
    virtual void refillWaves() = 0;
};

// "波形ビュー" and "波形ビュー - ステップ<n>".
QString waveViewTitle();
QString waveViewStepTitle(int step);

} // namespace ivra::views
