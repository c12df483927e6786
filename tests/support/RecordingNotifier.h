#pragma once
#include "platform/Notifier.h"

#include <QList>
#include <QStringList>

namespace ivra::test {

// Records every message and answers from a script (the default button when
// the script is empty). Installs itself as the process notifier while alive.
class RecordingNotifier final : public Notifier {
public:
    RecordingNotifier();
    ~RecordingNotifier() override;

    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;

    void script(std::initializer_list<MessageAnswer> answers);
    const QStringList& texts() const { return m_texts; }
    const QList<MessageIcon>& icons() const { return m_icons; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    void clear();

private:
    QStringList m_texts;
    QList<MessageIcon> m_icons;
    QList<MessageAnswer> m_answers;
};

} // namespace ivra::test
