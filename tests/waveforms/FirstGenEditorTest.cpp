// The first-generation editor on screen (offscreen): what each kind draws and
// enables, its files without a name, and its controls' names.

#include "controls/CEditTips.h"
#include "platform/Profile.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CArbitrayDlg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ivra;

namespace {

// Both path prompts are overridden so no file dialog ever opens: each returns the field set
// beforehand, so a test must set openAnswer or saveAnswer before it triggers an open or a save.
class FilesEditor : public CArbitrayDlg {
public:
    using CArbitrayDlg::CArbitrayDlg;
    QString openAnswer;
    QString saveAnswer;

protected:
    QString askOpenPath(const QString&, const QString&) override { return openAnswer; }
    QString askSavePath(const QString&, const QString&) override { return saveAnswer; }
};

class FirstGenEditor : public ::testing::Test {
protected:
    // Builds the editor with only the profile and the temporary folder as its waveform folder,
    // then sizes and shows it; the caller owns the returned dialog and it is destroyed at the end
    // of the test.
    std::unique_ptr<FilesEditor> open()
    {
        ArbEditorContext c;
        c.profile = &profile;
        c.waveFolder = dir.path();
        auto d = std::make_unique<FilesEditor>(c);
        d->resize(900, 600);
        d->show();
        return d;
    }
    // Counts the points at full positive scale 32767, which is how the tests measure a square's
    // duty or a trapezoid's top.
    static int high(const CArbitrayDlg& d)
    {
        return static_cast<int>(std::count(d.points().begin(), d.points().end(), 32767));
    }

    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before the profile's path inside it is
    // taken; the profile file goes away with the folder.
    Profile profile{dir.filePath(QStringLiteral("p.ini"))};
    test::RecordingNotifier notifier;
};

TEST_F(FirstGenEditor, KindsDrawAndEnableTheirControls)
{
    const auto d = open();
    EXPECT_TRUE(d->kindRadio(ArbWaveKind::Square)->isChecked());
    // The default square is at duty 50: points 0 to 511 are high (512 of them) and point 512 is
    // the first at -32768.
    EXPECT_EQ(high(*d), 512);
    EXPECT_EQ(d->points()[511], 32767);
    EXPECT_EQ(d->points()[512], -32768);
    EXPECT_FALSE(d->importButton()->isEnabled());
    EXPECT_TRUE(d->duty2Edit()->isReadOnly());

    d->kindRadio(ArbWaveKind::Trapezoid)->click();
    // Switching to the trapezoid fills the three duties so they add to 100: 33.3, 33.4 and 33.3.
    EXPECT_EQ(d->duty1Edit()->text(), QStringLiteral("33.3"));
    EXPECT_EQ(d->duty2Edit()->text(), QStringLiteral("33.4"));
    EXPECT_EQ(d->duty3Edit()->text(), QStringLiteral("33.3"));
    EXPECT_EQ(d->points()[170], 32767); // rise 170, top 171
    EXPECT_LT(d->points()[169], 32767);
    EXPECT_FALSE(d->duty2Edit()->isReadOnly());

    d->kindRadio(ArbWaveKind::PeakClip)->click();
    // The negative peak is -32767 rather than -32768, so both halves of the clipped sine are
    // symmetric around zero.
    EXPECT_EQ(d->points()[768], -32767); // both halves scale with 32767
    EXPECT_TRUE(d->crestEdit()->isVisible());
    EXPECT_FALSE(d->duty1Edit()->isVisible());
    EXPECT_EQ(d->parameterLabel()->text(), str(406));

    // Edited points: the table takes edits and the import is usable.
    d->kindRadio(ArbWaveKind::Edited)->click();
    EXPECT_TRUE(d->importButton()->isEnabled());
    // An edit in the sample column at row 5 goes straight into the points and flags the waveform
    // as modified.
    EXPECT_TRUE(d->pointModel()->setData(d->pointModel()->index(5, PointTableModel::SampleColumn), "123"));
    EXPECT_EQ(d->points()[5], 123);
    EXPECT_EQ(d->m_bModified, 1);

    // Duty 0.04 rounds to 0.0 and is refused; the points stay.
    notifier.script({MessageAnswer::Yes});
    // The scripted Yes answers the question that leaving edited points raises; without it the kind
    // change would not go through.
    d->kindRadio(ArbWaveKind::Square)->click();
    const wave::WavePoints before = d->points();
    d->duty1Edit()->setText(QStringLiteral("0.04"));
    // 0.04 is rounded to one decimal first, giving 0.0, which is refused with DutyTooSmall while
    // the drawn points stay as they were.
    d->updateButton()->click();
    EXPECT_EQ(notifier.last(), str(wavetext::DutyTooSmall));
    EXPECT_EQ(d->points(), before);
    d->duty1Edit()->setText(QStringLiteral("0.05"));
    d->updateButton()->click();
    // 0.05 rounds to 0.1, which leaves exactly one high point, and the edit is rewritten to show
    // the rounded value.
    EXPECT_EQ(high(*d), 1);
    EXPECT_EQ(d->duty1Edit()->text(), QStringLiteral("0.1"));
}

TEST_F(FirstGenEditor, FilesWithoutAName)
{
    const auto d = open();
    d->kindRadio(ArbWaveKind::Triangle)->click();
    d->saveAnswer = dir.filePath(QStringLiteral("tri.arb"));
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        // The save button is found by its dialog text, since no accessor for it is used here.
        if (b->text() == str(StringTable::dialogKey(173, 1147))) {
            b->click();
        }
    }
    ASSERT_EQ(d->m_strFileName, QStringLiteral("tri.arb"));
    QFile f(d->saveAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The unnamed layout writes the kind and a one-decimal duty on a single line, with no name and
    // CRLF line ending.
    EXPECT_EQ(f.readAll(), QByteArray("1\t50.0\r\n"));

    // The name "正弦波" is refused.
    d->saveAnswer = dir.filePath(str(400) + ".arb");
    EXPECT_FALSE(d->SaveAs(d->saveAnswer));
    EXPECT_EQ(notifier.last(), str(411));

    // A harmonics file of the other editor reads without error, checks no
    // radio and draws nothing.
    ArbWaveRecord h;
    h.harmonics = {{1, 100.0, 0.0}};
    h.name = QStringLiteral("H");
    const QString harmonics = dir.filePath(QStringLiteral("h.arb"));
    ASSERT_TRUE(ArbWaveFile::write(harmonics, h, u'\t').ok);
    notifier.clear();
    notifier.script({MessageAnswer::Yes});
    d->openAnswer = harmonics;
    const wave::WavePoints before = d->points();
    // The harmonics file opens without error and sets kind Harmonics, but none of the five kind
    // radios is checked, and the update that follows leaves the points unchanged.
    d->OnOpen();
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Harmonics);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(d->kindRadio(k)->isChecked()) << k;
    }
    d->updateButton()->click();
    EXPECT_EQ(d->points(), before);
}

TEST_F(FirstGenEditor, ControlsAreNamedInBothLanguages)
{
    // The factory builds a fresh editor for each language, so each check sees controls named in
    // that language.
    test::expectNamedInBothLanguages({{"first-generation editor", [this]() -> std::unique_ptr<QWidget> {
                                           ArbEditorContext c;
                                           c.profile = &profile;
                                           auto d = std::make_unique<CArbitrayDlg>(c);
                                           d->show();
                                           return d;
                                       }}});
}

} // namespace
