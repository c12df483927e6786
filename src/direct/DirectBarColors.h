#pragma once
// The colours of a direct-control dialog's level bars, read from section
// "Graph" (never written): the current, voltage and power bars and the
// backgrounds of the set-point and monitor bars. An empty text keeps the
// default.

#include "platform/ColorRef.h"

namespace ivra {

class Profile;

struct DirectBarColors {
    ColorRef colorLine1 = 255;      // current
    ColorRef colorLine2 = 65280;    // voltage
    ColorRef colorLine3 = 16711808; // power, frequency
    ColorRef colorArea2 = 15794175; // behind the set-point bars
    ColorRef colorArea3 = 16775935; // behind the monitor bars

    void loadColors(const Profile& profile);
};

} // namespace ivra
