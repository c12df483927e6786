#include "views/WaveViewLink.h"

#include "platform/NumberText.h"

namespace ivra::views {

QString waveViewTitle()
{
    return QStringLiteral("波形ビュー");
}

QString waveViewStepTitle(int step)
{
    return num::sprintf("%s - %s%d", "波形ビュー", "ステップ", step);
}

} // namespace ivra::views
