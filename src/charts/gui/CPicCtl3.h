#pragma once
// The waveform graph control: the sequence graph control on waveform chart
// layers, with its own defaults (the hosts load and save its settings in
// their own sections), point and phase read-outs and the compact layout that
// spans the full width.

#include "charts/gui/CPicCtl.h"

namespace ivra {

class CPicCtl3 : public CPicCtl {
    Q_OBJECT
public:
    explicit CPicCtl3(QWidget* parent = nullptr) : CPicCtl(Variant::Waveform, parent) {}
};

} // namespace ivra
