// The program's message box shows its text as written: a reply or a file's
// text with markup is not rendered (no links, no images loaded).

#include "platform/gui/QtNotifier.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(NotifierBox, ShowsOutsideTextAsPlainText)
{
    const QString reply = QStringLiteral("<b>x</b><img src=\"/etc/hosts\"><a href=\"http://127.0.0.1/\">y</a>");
    const auto box = QtNotifier::makeBox(QStringLiteral("Error: ") + reply, MessageIcon::Error, MessageButtons::Ok,
                                         MessageAnswer::Ok);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("Error: ") + reply);
    EXPECT_EQ(box->buttons().size(), 1);
}

TEST(NotifierBox, ButtonsAndDefaultFollowTheRequest)
{
    const auto box =
        QtNotifier::makeBox(QStringLiteral("?"), MessageIcon::Warning, MessageButtons::YesNoCancel, MessageAnswer::No);
    EXPECT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
}

} // namespace
