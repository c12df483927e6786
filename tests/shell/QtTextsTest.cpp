// Qt's own texts follow the program's language: in the Japanese UI the
// standard buttons, the file dialog and the window menus are Japanese (with
// the file types Qt's catalogue lacks), in the English UI Qt's English; the
// file dialog is sized for its texts.

#include "platform/Folders.h"
#include "platform/gui/QtNotifier.h"
#include "shell/ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

using QtTexts = ShellFrameTest;

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    texts.sort();
    return texts;
}

TEST_F(QtTexts, StandardButtonsSpeakTheProgramsLanguage)
{
    const auto box = [] {
        return QtNotifier::makeBox(QStringLiteral("?"), MessageIcon::Question, MessageButtons::YesNoCancel,
                                   MessageAnswer::Yes);
    };
    const QStringList english = buttonTexts(*box());
    EXPECT_EQ(english, QStringList({"&No", "&Yes", "Cancel"}));
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(buttonTexts(*box()), QStringList({"いいえ(&N)", "はい(&Y)", "キャンセル"}));
        shutDown(app);
    }
    EXPECT_EQ(buttonTexts(*box()), english); // gone with the application object
    CIvraApp app(setup({}, QLocale(QLocale::English, QLocale::UnitedStates)));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(buttonTexts(*box()), english);
    shutDown(app);
}

// File Open in the Japanese UI on the data folder: Japanese headers and
// types, every column as wide as its contents and all of them inside the
// list, the places list as wide as its names.
TEST_F(QtTexts, FileDialogIsJapaneseAndItsColumnsAreNotClipped)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    const QString folder = app.frame()->Config.environment.OpenFolder;
    ASSERT_TRUE(QDir().mkpath(Folders::join(folder, QStringLiteral("data"))));
    QFile file(Folders::join(folder, QStringLiteral("サンプル シーケンス.ivx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_NE(files, nullptr);
        ASSERT_NE(places, nullptr);
        const QModelIndex root = files->rootIndex();
        // The folder is read in the background; the dialog fits itself when it is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(root) == 2; }));
        QApplication::processEvents();
        QHeaderView* header = files->header();
        EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名前"));
        QStringList types;
        for (int r = 0; r < 2; ++r)
            types << files->model()->index(r, 2, root).data().toString();
        EXPECT_TRUE(types.contains(QStringLiteral("フォルダー"))) << types.join(u'|').toStdString();
        int right = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            SCOPED_TRACE(c);
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
            EXPECT_GE(header->sectionSize(c), static_cast<QAbstractItemView*>(files)->sizeHintForColumn(c));
            right = std::max(right, header->sectionPosition(c) + header->sectionSize(c));
        }
        EXPECT_LE(right, files->viewport()->width());
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
        checked = true;
        dialog->reject();
    });
    ASSERT_TRUE(app.frame()->routeCommand(cmd::FileOpen));
    EXPECT_TRUE(checked);
    shutDown(app);
}

} // namespace
