#pragma once
// What the program showed the user (its message boxes, as the recording
// notifier kept them), added to a test's failure: an assertion on a driver's
// result then says why it failed. Declare it after the notifier it reads.

#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {

class ShownOnFailure {
public:
    explicit ShownOnFailure(const RecordingNotifier& notifier) : m_notifier(notifier) {}
    ~ShownOnFailure()
    {
        if (::testing::Test::HasFailure() && !m_notifier.texts().isEmpty()) {
            ADD_FAILURE() << "The program showed: " << m_notifier.texts().join(QStringLiteral(" | ")).toStdString();
        }
    }
    ShownOnFailure(const ShownOnFailure&) = delete;
    ShownOnFailure& operator=(const ShownOnFailure&) = delete;

private:
    const RecordingNotifier& m_notifier;
};

} // namespace ivra::test
