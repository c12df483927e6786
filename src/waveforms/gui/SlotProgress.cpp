/*
 * Shows the bar from zero over 0..wave::PointCount for the object's lifetime and hides it in the
 * destructor; setPosition sets its value, and pump runs the callback only when one was given.
 */
#include "waveforms/gui/SlotProgress.h"

#include "waveforms/WaveShapes.h"

#include <QProgressBar>

namespace ivra {

SlotProgress::SlotProgress(QProgressBar* bar, std::function<void()> pump) : m_bar(bar), m_pump(std::move(pump))
{
    m_bar->setRange(0, wave::PointCount);
    m_bar->setValue(0);
    m_bar->setVisible(true);
}

SlotProgress::~SlotProgress()
{
    m_bar->setVisible(false);
}

void SlotProgress::setPosition(int position)
{
    m_bar->setValue(position);
}

void SlotProgress::pump()
{
    if (m_pump) {
        m_pump();
    }
}

} // namespace ivra
