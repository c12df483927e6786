/*
 * Checks that every control of the tick-count dialog is named in both languages, and that English
 * has no Japanese.
 */
#include "charts/gui/CGridScale.h"
#include "support/DialogAccess.h"

#include <gtest/gtest.h>

using namespace ivra;
using namespace ivra::test;

namespace {

TEST(ChartDialogTexts, EveryControlIsNamedAndEnglishHasNoJapanese)
{
    expectNamedInBothLanguages({{"tick count", [] { return std::make_unique<CGridScale>(); }}});
}

} // namespace
