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

} // namespace

Notifier& Notifier::instance()
{
    static StderrNotifier fallback;
    return g_notifier ? *g_notifier : fallback;
}

void Notifier::setInstance(Notifier* notifier)
{
    g_notifier = notifier;
}

} // namespace ivra
