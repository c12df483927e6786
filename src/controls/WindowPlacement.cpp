#include "controls/WindowPlacement.h"

#include "platform/Profile.h"

#include <utility>

namespace ivra {

WindowPlacement::WindowPlacement(QString stateSection, QString stateKey, QString rectSection, QString rectSuffix)
    : m_stateSection(std::move(stateSection)), m_stateKey(std::move(stateKey)), m_rectSection(std::move(rectSection)),
      m_rectSuffix(std::move(rectSuffix))
{
}

WindowPlacement WindowPlacement::forWord(const QString& word)
{
    return WindowPlacement(QString(), QStringLiteral("Pos") + word, QString(), word);
}

QString WindowPlacement::rectKey(const char* edge) const
{
    return QString::fromLatin1(edge) + m_rectSuffix;
}

int WindowPlacement::readState(const Profile& profile, int defaultState) const
{
    return profile.getInt(m_stateSection, m_stateKey, defaultState);
}

AnchorRect WindowPlacement::readRect(const Profile& profile) const
{
    AnchorRect r;
    r.top = profile.getInt(m_rectSection, rectKey("Top"), 0);
    r.left = profile.getInt(m_rectSection, rectKey("Left"), 0);
    r.bottom = profile.getInt(m_rectSection, rectKey("Bottom"), 500);
    r.right = profile.getInt(m_rectSection, rectKey("Right"), 500);
    return r;
}

void WindowPlacement::write(Profile& profile, int state, const AnchorRect& normalRect) const
{
    profile.writeInt(m_stateSection, m_stateKey, state);
    if (state == Normal) {
        profile.writeInt(m_rectSection, rectKey("Top"), normalRect.top);
        profile.writeInt(m_rectSection, rectKey("Left"), normalRect.left);
        profile.writeInt(m_rectSection, rectKey("Bottom"), normalRect.bottom);
        profile.writeInt(m_rectSection, rectKey("Right"), normalRect.right);
    }
}

} // namespace ivra
