// The converter on screen (offscreen): a 10-line file with its markers, its
// conversion and the samples the editor takes, a CSV of more than 10000
// lines, refused positions and a work file that cannot be written.

#include "charts/CLineCtl2.h"
#include "charts/gui/CPicCtl2.h"
#include "controls/UpDownButtons.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"
#include "waveforms/TextConverter.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CConvertDlg.h"

#include <QApplication>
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

#include <algorithm>
#include <random>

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

// A load that fails (too few values, a missing column) after one that worked
// leaves nothing of the earlier file: the grid hidden and empty, no curve and
// no markers to drag, no read-outs, the template caption. Before any data the
// read-outs show nothing.
TEST_F(Converter, AFailedLoadLeavesNothingOfTheEarlierFile)
{
    CConvertDlg fresh(nullptr, 0);
    for (const QLabel* readOut : fresh.findChildren<QLabel*>()) {
        EXPECT_FALSE(readOut->text().contains(QStringLiteral("xxx"))) << readOut->text().toStdString();
    }
    struct Failing {
        QStringList lines;
        int column;
        QString message;
    };
    const QList<Failing> failing = {
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1, str(wavetext::TooFewValues)},
        {{"1,2", "", "3,4"}, 2, str(wavetext::NoSecondColumn)},
        {{"1,2", "3,4"}, 3, num::sprintf(str(wavetext::NoColumn).toUtf8().constData(), 3)},
    };
    for (const Failing& f : failing) {
        const auto d = open({"0", "2", "5", "-4", "8", "1", "-3", "6", "7", "10"});
        ASSERT_TRUE(loaded);
        ASSERT_EQ(d->graph()->layer.GetMarkerCount(), 2);
        const QString path = dir.filePath(QStringLiteral("bad.txt"));
        ASSERT_TRUE(text::writeLines(path, f.lines).ok);
        d->m_strSource = path;
        d->m_nColumn = f.column;
        notifier.clear();
        EXPECT_FALSE(d->LoadAndShow());
        EXPECT_EQ(notifier.texts(), QStringList{f.message});
        EXPECT_FALSE(d->grid()->isVisible());
        EXPECT_EQ(d->grid()->model()->rowCount(), 0);
        EXPECT_EQ(d->m_nCount, 0);
        EXPECT_TRUE(d->m_dData.isEmpty());
        EXPECT_EQ(d->graph()->layer.GetStepCount(), 0);
        EXPECT_EQ(d->graph()->layer.GetMarkerCount(), 0);
        EXPECT_EQ(d->DataValue(4), 0.0);
        EXPECT_TRUE(d->startValueLabel()->text().isEmpty());
        EXPECT_TRUE(d->endValueLabel()->text().isEmpty());
        EXPECT_TRUE(d->startEdit()->text().isEmpty());
        EXPECT_TRUE(d->yMaxEdit()->text().isEmpty());
        EXPECT_EQ(d->windowTitle(), str(StringTable::dialogKey(179, 0)));
        // A press where a marker stood starts no drag.
        QTest::mousePress(d->graph(), Qt::LeftButton, Qt::NoModifier, QPoint(d->graph()->width() / 3, 100));
        QTest::mouseRelease(d->graph(), Qt::LeftButton, Qt::NoModifier, QPoint(d->graph()->width() / 2, 100));
        EXPECT_TRUE(d->startEdit()->text().isEmpty());
    }
}

// The Y spins step from the largest int without overflowing.
TEST_F(Converter, YSpinsStepFromTheLargestInt)
{
    EXPECT_EQ(TextConverter::stepYMax(QStringLiteral("2147483647"), 1, 1e300), num::fixed(1e300, 3));
    EXPECT_EQ(TextConverter::stepYMin(QStringLiteral("-2147483648"), -1, 1e300), num::fixed(-1e300, 3));
    EXPECT_EQ(TextConverter::stepYMax(QStringLiteral("2147483647"), -1, 1e300), QStringLiteral("2147483646"));
}

// The converter as the editor uses it, one object shown again and again:
// files that load (10, 1024 and 10001 lines, a CSV column), files that do
// not (9 lines, a missing column, no file), and in each showing a few of the
// user's moves (convert, update, the spins, dragging and double-clicking the
// markers, the labels, a resize) before leaving. Under the sanitizer build
// every use of memory is checked on the way; afterwards each failed load
// must have left nothing of the previous file.
TEST_F(Converter, ShownAgainAndAgainThroughLoadsThatWorkAndLoadsThatFail)
{
    const auto numbers = [](int count, int period) {
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            lines << num::sprintf("%d.25", i % period - period / 2);
        }
        return lines;
    };
    struct Source {
        QStringList lines;
        int column;
        bool loads;
    };
    QStringList csv;
    for (int i = 0; i < 40; ++i) {
        csv << num::sprintf("%d,%d.5", i, i % 7 - 3);
    }
    const QList<Source> sources = {
        {numbers(10, 10), 1, true},
        {numbers(1024, 100), 1, true},
        {numbers(10001, 333), 1, true},
        {csv, 2, true},
        {numbers(9, 9), 1, false},
        {csv, 3, false},
        {QStringList{"", "1,2"}, 2, false},
        {QStringList{"1e308", "-1e308", "1e-300", "0", "1.7e308", "5", "-5", "2", "3", "4", "1e300"}, 1, true},
        {QStringList{"inf", "nan", "-inf", "1", "2", "3", "4", "5", "6", "7", "8"}, 1, true},
    };
    CConvertDlg d(nullptr, 0);
    std::mt19937 random(27);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int failedLoads = 0;
    for (int showing = 0; showing < 80; ++showing) {
        const bool missing = pick(12) == 0;
        const Source& source = sources.at(pick(static_cast<int>(sources.size())));
        const QString path = dir.filePath(num::sprintf("in%d.txt", showing % 3));
        QFile::remove(path);
        if (!missing) {
            ASSERT_TRUE(text::writeLines(path, source.lines).ok);
        }
        d.m_strSource = path;
        d.m_nStartLine = 1;
        d.m_nColumn = source.column;
        notifier.clear();
        bool ran = false;
        QTimer::singleShot(0, &d, [&] {
            ran = true;
            const bool loadedNow = d.convertButton()->isEnabled();
            EXPECT_EQ(loadedNow, source.loads && !missing) << showing;
            if (!loadedNow) {
                // Nothing of an earlier file: no rows, no curve, no markers,
                // no read-outs, the template caption.
                EXPECT_FALSE(d.grid()->isVisible());
                EXPECT_EQ(d.grid()->model()->rowCount(), 0);
                EXPECT_EQ(d.graph()->layer.GetStepCount(), 0);
                EXPECT_EQ(d.graph()->layer.GetMarkerCount(), 0);
                EXPECT_TRUE(d.startValueLabel()->text().isEmpty());
                EXPECT_TRUE(d.m_dData.isEmpty());
                EXPECT_EQ(d.windowTitle(), str(StringTable::dialogKey(179, 0)));
                ++failedLoads;
            }
            for (int move = 0; loadedNow && move < 6; ++move) {
                switch (pick(8)) {
                case 0:
                    d.convertButton()->click();
                    break;
                case 1:
                    d.updateButton()->click();
                    break;
                case 2:
                    (pick(2) ? d.startSpin() : d.endSpin())->step(pick(2) ? 1 : -1);
                    break;
                case 3:
                    (pick(2) ? d.yMaxSpin() : d.yMinSpin())->step(pick(2) ? 1 : -1);
                    break;
                case 4: {
                    const CLine* marker = pick(2) ? d.graph()->layer.FirstMarker() : d.graph()->layer.LastMarker();
                    if (marker != nullptr && !marker->points.isEmpty()) {
                        const QPoint from((marker->points.first().x()), d.graph()->height() / 2);
                        const QPoint to(pick(std::max(1, d.graph()->width())), from.y());
                        QTest::mousePress(d.graph(), Qt::LeftButton, Qt::NoModifier, from);
                        QTest::mouseMove(d.graph(), to);
                        QTest::mouseRelease(d.graph(), Qt::LeftButton, Qt::NoModifier, to);
                    }
                    break;
                }
                case 5: {
                    const QPoint at(pick(std::max(1, d.graph()->width())), pick(std::max(1, d.graph()->height())));
                    QTest::mouseDClick(d.graph(), Qt::LeftButton, pick(2) ? Qt::ShiftModifier : Qt::ControlModifier,
                                       at);
                    break;
                }
                case 6:
                    QTest::mouseDClick(pick(2) ? d.startValueLabel() : d.endValueLabel(), Qt::LeftButton);
                    break;
                default:
                    d.resize(600 + pick(400), 400 + pick(300));
                    QApplication::processEvents();
                    break;
                }
            }
            d.backButton()->click();
            if (d.isVisible()) {
                // Ranges the spins left invalid after a conversion: the user
                // puts them right and leaves.
                d.yMaxEdit()->setText(QStringLiteral("1.000"));
                d.yMinEdit()->setText(QStringLiteral("-1.000"));
                d.startEdit()->setText(QStringLiteral("0"));
                d.endEdit()->setText(QStringLiteral("1"));
                d.backButton()->click();
            }
        });
        d.exec();
        ASSERT_TRUE(ran) << showing;
        // What the editor does afterwards.
        if (d.m_bConverted == 1) {
            const wave::WavePoints samples = d.samples();
            EXPECT_LE(*std::max_element(samples.begin(), samples.end()), wave::SampleMax);
            d.m_bConverted = 0;
        }
        d.m_bFirstSize = 1;
    }
    EXPECT_GT(failedLoads, 0);
}

} // namespace
