/*
 * Routes messages to the notifier in force on the calling thread: a DeferredMessages recorder
 * while one lives on that thread, else the installed notifier, else a stderr fallback.
 * DeferredMessages scopes nest through a thread-local pointer, each holding its messages until it
 * ends.
 */
#include "platform/Notifier.h"

#include <QtGlobal>

namespace ivra {
namespace {

// Used when nothing was installed: keeps the program from crashing and says
// on stderr what would have been shown.
class StderrNotifier final : public Notifier {
public:
    MessageAnswer show(const QString& text, MessageIcon, MessageButtons buttons, MessageAnswer defaultAnswer) override
    {
        qWarning("%s", qUtf8Printable(text));
        if (buttons == MessageButtons::Ok) {
            return MessageAnswer::Ok;
        }
        return defaultAnswer;
    }
};

Notifier* g_notifier = nullptr;
thread_local DeferredMessages* t_deferred = nullptr;

} // namespace

class DeferredMessages::Recorder final : public Notifier {
public:
    explicit Recorder(DeferredMessages& owner) : m_owner(owner) {}
    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override
    {
        m_owner.m_held.append({text, icon});
        // Recorded messages get an immediate answer: Ok for an Ok-only box, else the caller's
        // default.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : defaultAnswer;
    }

private:
    DeferredMessages& m_owner;
};

Notifier& Notifier::instance()
{
    if (t_deferred) {
        return *t_deferred->m_recorder;
    }
    static StderrNotifier fallback;
    return g_notifier ? *g_notifier : fallback;
}

DeferredMessages::DeferredMessages() : m_outer(t_deferred), m_recorder(std::make_unique<Recorder>(*this))
{
    t_deferred = this;
}

DeferredMessages::~DeferredMessages()
{
    // The outer notifier is restored before replaying, so the held messages go to an enclosing
    // scope or to the real notifier, each shown with Ok only.
    t_deferred = m_outer;
    for (const Held& held : std::as_const(m_held)) {
        Notifier::instance().show(held.text, held.icon, MessageButtons::Ok, MessageAnswer::Ok);
    }
}

QStringList DeferredMessages::take()
{
    QStringList texts;
    for (const Held& held : std::as_const(m_held)) {
        texts << held.text;
    }
    // Taken messages are cleared, so the destructor no longer shows them.
    m_held.clear();
    return texts;
}

void Notifier::setInstance(Notifier* notifier)
{
    g_notifier = notifier;
}

} // namespace ivra
