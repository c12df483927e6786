#pragma once
// A notifier that shows nothing and answers every question with its default
// button, for fuzz targets: they run code that reports to the user millions
// of times and keep none of it. Installs itself as the process notifier.

#include "platform/Notifier.h"

namespace ivra::test {

class SilentNotifier final : public Notifier {
public:
    SilentNotifier() { Notifier::setInstance(this); }
    ~SilentNotifier() override { Notifier::setInstance(nullptr); }
    SilentNotifier(const SilentNotifier&) = delete;
    SilentNotifier& operator=(const SilentNotifier&) = delete;

    MessageAnswer show(const QString&, MessageIcon, MessageButtons, MessageAnswer defaultAnswer) override
    {
        return defaultAnswer;
    }
};

} // namespace ivra::test
