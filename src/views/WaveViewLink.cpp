/*
 * Builds the waveform view's window titles from the string table, plain or followed by a step
 * number.
 */
#include "views/WaveViewLink.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra::views {

QString waveViewTitle()
{
    return str(375); // "波形ビュー"
}

QString waveViewStepTitle(int step)
{
    return num::sprintf("%s - %s%d", str(375), str(189), step); // "波形ビュー" "ステップ"
}

} // namespace ivra::views
