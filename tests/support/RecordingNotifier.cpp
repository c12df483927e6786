/*
 * Records each message's text and icon, answering from a queued script first and otherwise with Ok
 * or the caller's default.
 */
#include "support/RecordingNotifier.h"

namespace ivra::test {

RecordingNotifier::RecordingNotifier()
{
    Notifier::setInstance(this);
}

RecordingNotifier::~RecordingNotifier()
{
    Notifier::setInstance(nullptr);
}

MessageAnswer RecordingNotifier::show(const QString& text, MessageIcon icon, MessageButtons buttons,
                                      MessageAnswer defaultAnswer)
{
    m_texts.append(text);
    m_icons.append(icon);
    if (!m_answers.isEmpty()) {
        // Each scripted answer is used once, in order.
        return m_answers.takeFirst();
    }
    // An Ok-only message always answers Ok, whatever default was passed.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : defaultAnswer;
}

void RecordingNotifier::script(std::initializer_list<MessageAnswer> answers)
{
    m_answers = QList<MessageAnswer>(answers);
}

void RecordingNotifier::clear()
{
    m_texts.clear();
    m_icons.clear();
    m_answers.clear();
}

} // namespace ivra::test
