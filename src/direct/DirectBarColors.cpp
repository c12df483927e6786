/*
 * Reads the five bar colours from profile section "Graph". Each key falls back to the field's
 * current value, and nothing here writes them back.
 */
#include "direct/DirectBarColors.h"

#include "platform/Profile.h"

namespace ivra {

void DirectBarColors::loadColors(const Profile& profile)
{
    const QString graph = QStringLiteral("Graph");
    // Passing the field itself as the fallback keeps its initialiser, or an earlier load, when the
    // profile gives no colour.
    colorLine1 = profile.getColorRef(graph, QStringLiteral("colorLine1"), colorLine1);
    colorLine2 = profile.getColorRef(graph, QStringLiteral("colorLine2"), colorLine2);
    colorLine3 = profile.getColorRef(graph, QStringLiteral("colorLine3"), colorLine3);
    colorArea2 = profile.getColorRef(graph, QStringLiteral("colorArea2"), colorArea2);
    colorArea3 = profile.getColorRef(graph, QStringLiteral("colorArea3"), colorArea3);
}

} // namespace ivra
