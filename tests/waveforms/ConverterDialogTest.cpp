// The converter on screen (offscreen): a 10-line file with its markers, its
// conversion and the samples the editor takes, a CSV of more than 10000
// lines, refused positions and a work file that cannot be written.

#include "charts/CLineCtl2.h"
#include "charts/gui/CPicCtl2.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"
#include "waveforms/TextConverter.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CConvertDlg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

class Converter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The work file's per-user folder lies in the test's own folder.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    }

    std::unique_ptr<CConvertDlg> open(const QStringList& lines, int startLine = 1, int column = 1)
    {
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        EXPECT_TRUE(text::writeLines(path, lines).ok);
        auto d = std::make_unique<CConvertDlg>(nullptr, 0);
        d->m_strSource = path;
        d->m_nStartLine = startLine;
        d->m_nColumn = column;
        d->resize(900, 600);
        d->show();
        d->setVisible(true);
        loaded = d->LoadAndShow();
        return d;
    }

    QTemporaryDir dir;
    test::RecordingNotifier notifier;
    bool loaded = false;
};

TEST_F(Converter, TenLinesMarkersConversionAndSamples)
{
    // Ten values; the markers stand at a third and two thirds: positions
    // 10 / 3 + 1 = 4 and 2 * 3 + 1 = 7.
    const auto d = open({"0", "2", "5", "-4", "8", "1", "-3", "6", "7", "10"});
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(test::unnamedControls(*d).isEmpty()) << test::unnamedControls(*d).join(u'|').toStdString();
    EXPECT_EQ(d->m_nCount, 10);
    EXPECT_EQ(d->startEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(d->endEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(d->startValueLabel()->text(), QStringLiteral("Y= 8.000"));
    EXPECT_EQ(d->endValueLabel()->text(), QStringLiteral("Y= 6.000"));
    EXPECT_EQ(d->rowColor(4), d->graph()->colorLineY1);
    EXPECT_EQ(d->rowColor(7), d->graph()->colorLineY3);
    EXPECT_EQ(d->graph()->layer.GetMarkerCount(), 2);
    // The Y range is symmetric with the data's largest magnitude, 10.
    EXPECT_EQ(d->yMaxEdit()->text(), QStringLiteral("10.000"));
    EXPECT_EQ(d->yMinEdit()->text(), QStringLiteral("-10.000"));
    EXPECT_EQ(d->xMaxEdit()->text(), QStringLiteral("9"));

    d->convertButton()->click();
    ASSERT_EQ(d->m_bConverted, 1) << notifier.texts().join(u'|').toStdString();
    EXPECT_EQ(notifier.texts(),
              QStringList{num::sprintf(str(wavetext::ConvertQuestion).toUtf8().constData(), 4, 7, 4)});
    // Positions 4 to 7 (values 8, 1, -3, 6) spread over 1024 points with the
    // step 3 / 1023; point i lies at position 4 + 3i / 1023 between the
    // values k = its integer part and k + 1:
    //   i = 0:    position 4 exactly                   8
    //   i = 100:  4.29326, 8 + 0.29326 * (1 - 8)      = 5.94721 -> 5.947
    //   i = 341:  5 (341 * 3 = 1023)                   1
    //   i = 500:  5.46628, 1 + 0.46628 * (-3 - 1)     = -0.86510 -> -0.865
    //   i = 800:  6.34604, -3 + 0.34604 * (6 - -3)    = 0.11437 -> 0.114
    //   i = 1023: position 7                           6
    // The work file keeps three decimals, and so do the values read back.
    const QList<double> expected = {8.0, 5.947, 1.0, -0.865, 0.114, 6.0};
    const int at[] = {0, 100, 341, 500, 800, 1023};
    for (int j = 0; j < 6; ++j) {
        EXPECT_DOUBLE_EQ(d->m_dData.at(at[j]), expected.at(j)) << at[j];
    }
    EXPECT_EQ(d->m_nCount, 1024);
    EXPECT_EQ(d->startEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(d->endEdit()->text(), QStringLiteral("1023"));
    EXPECT_TRUE(d->windowTitle().endsWith(" (" + str(wavetext::ConvertedWave) + ")"));
    const QStringList work = text::readLines(TextConverter::workFilePath()).lines;
    ASSERT_EQ(work.size(), 1024);
    EXPECT_EQ(work.at(100), QStringLiteral("5.947"));
    EXPECT_EQ(d->m_strWorkFile, TextConverter::workFilePath());

    // Leaving scales the range -8..8 (the peak after the conversion) onto the
    // samples: 5.947 / 8 * 32767 = 24358.17 -> 24358; -0.865 / 8 * 32768 =
    // -3543.04 -> -3543; 8 -> 32767; 6 / 8 * 32767 = 24575.25 -> 24575.
    EXPECT_EQ(d->yMaxEdit()->text(), QStringLiteral("8.000"));
    d->backButton()->click();
    EXPECT_FALSE(d->isVisible());
    const wave::WavePoints s = d->samples();
    EXPECT_EQ(s[0], 32767);
    EXPECT_EQ(s[100], 24358);
    EXPECT_EQ(s[341], 4096);
    EXPECT_EQ(s[500], -3543);
    EXPECT_EQ(s[1023], 24575);
}

TEST_F(Converter, MoreThanTenThousandCsvLines)
{
    QStringList lines;
    for (int i = 0; i < 10500; ++i) {
        lines << num::sprintf("%d,%d.5", i, i % 100 - 50);
    }
    const auto d = open(lines, 1, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::TooManyValues)}); // once
    EXPECT_EQ(d->m_nCount, 10000);
    EXPECT_EQ(d->xMaxEdit()->text(), QStringLiteral("9999"));
    EXPECT_EQ(d->startEdit()->text(), QStringLiteral("3334"));
    EXPECT_EQ(d->endEdit()->text(), QStringLiteral("6667"));
    EXPECT_EQ(d->grid()->model()->rowCount(), 10000);
    EXPECT_DOUBLE_EQ(d->m_dData.at(9999), 49.5);
    // A double-click on the start's value shows the start's row.
    EXPECT_EQ(d->grid()->currentIndex().row(), 6667);
    QTest::mouseDClick(d->startValueLabel(), Qt::LeftButton);
    EXPECT_EQ(d->grid()->currentIndex().row(), 3334);
}

TEST_F(Converter, RefusedPositionsAndAFailedWorkFileConvertNothing)
{
    const auto d = open({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    ASSERT_TRUE(loaded);
    // A start below 0 is refused before anything is read at it.
    d->startEdit()->setText(QStringLiteral("-3"));
    d->convertButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::StartBelowZero)});
    EXPECT_EQ(d->m_bConverted, 0);

    // The work file cannot be written: a file stands where its folder goes.
    d->startEdit()->setText(QStringLiteral("0"));
    const QString folder = QFileInfo(TextConverter::workFilePath()).path();
    QDir().mkpath(QFileInfo(folder).path());
    ASSERT_TRUE(text::writeLines(folder, {"not a folder"}).ok);
    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    d->convertButton()->click();
    EXPECT_EQ(notifier.texts().last(), str(wavetext::WorkFileFailed));
    EXPECT_EQ(d->m_bConverted, 0);
    EXPECT_EQ(d->m_nCount, 10);
    // Leaving without a conversion takes nothing and asks nothing.
    notifier.clear();
    d->backButton()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_DOUBLE_EQ(d->m_dData.at(9), 10.0);
}

TEST_F(Converter, AFileThatDoesNotLoadLeavesOnlyBack)
{
    auto d = std::make_unique<CConvertDlg>(nullptr, 0);
    d->m_strSource = dir.filePath(QStringLiteral("missing.txt"));
    bool checked = false;
    QTimer::singleShot(0, d.get(), [&] {
        EXPECT_FALSE(d->convertButton()->isEnabled());
        EXPECT_FALSE(d->updateButton()->isEnabled());
        EXPECT_FALSE(d->startEdit()->isEnabled());
        EXPECT_TRUE(d->backButton()->isEnabled());
        checked = true;
        d->backButton()->click();
    });
    d->exec();
    EXPECT_TRUE(checked);
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::CannotOpen)});
}

} // namespace
