// The series choice on the program's frame: the series dialog, what a change
// of series does at once (settings, sheet, menus, status panes) and what the
// next start finds.

#include "config/CommandIds.h"
#include "config/SeriesChoice.h"
#include "document/CMainDoc.h"
#include "document/StepColumn.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "settings/gui/CMachineDlg.h"
#include "settings/gui/CSeqModeDlg.h"
#include "settings/gui/CSeqModeDlg8.h"
#include "settings/gui/FieldModeDialog.h"
#include "shell/ShellFixture.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/SettingsCommands.h"

#include <QComboBox>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>

#include <gtest/gtest.h>

using namespace ivra;
using ivra::test::runWithDialog;
using ivra::test::ShellFrameTest;

namespace {

// The commands of a popup in order, 0 for a separator.
QList<int> popupCommands(CMainFrame& f, CMainFrame::Popup p)
{
    QList<int> ids;
    for (QAction* a : f.popup(p)->actions()) {
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    }
    return ids;
}

// Every key of section "Config" as the profile file holds it.
QMap<QString, QString> configSection(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Config"));
    QMap<QString, QString> keys;
    for (const QString& key : ini.childKeys()) {
        keys.insert(key, ini.value(key).toString());
    }
    return keys;
}

// The sheet's column titles as they stand.
QStringList sheetHeaders(CIvraApp& app)
{
    QStringList titles;
    auto* table = app.SheetFrame ? app.SheetFrame->findChild<QTableView*>() : nullptr;
    if (!table) {
        return titles;
    }
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (!table->isColumnHidden(c)) {
            titles << table->model()->headerData(c, Qt::Horizontal).toString();
        }
    }
    return titles;
}

TEST_F(ShellFrameTest, SeriesDialogRefusesWhileTheSequenceHasSteps)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    EXPECT_TRUE(f.commandState(cmd::Machine).enabled);
    app.document()->cells().setCell(0, StepColumn::Value, QStringLiteral("1.000"));
    app.document()->setStepCount(1);

    EXPECT_TRUE(runWithDialog<CMachineDlg>(f, cmd::Machine, [&](CMachineDlg& dlg) {
        // The series in the order of their kinds, then the NAR-L variants; the one in use chosen.
        ASSERT_EQ(dlg.seriesCombo()->count(), kSeriesCount);
        EXPECT_EQ(dlg.seriesCombo()->itemText(0), QStringLiteral("SOVシリーズ"));
        EXPECT_EQ(dlg.seriesCombo()->itemText(6), QStringLiteral("LOMシリーズ"));
        EXPECT_EQ(dlg.seriesCombo()->itemText(10), QStringLiteral("NAR-Wシリーズ"));
        EXPECT_EQ(dlg.seriesCombo()->currentText(), QStringLiteral("MOXシリーズ"));
        dlg.seriesCombo()->setCurrentIndex(0);
        dlg.okButton()->click();
        EXPECT_TRUE(dlg.isVisible()); // refused: the dialog stays
        dlg.reject();
    }));
    EXPECT_EQ(m_notes.last(), QStringLiteral("データがない状態で変更してください。"));
    EXPECT_EQ(f.SeriesInUse, Series::Mox);
    EXPECT_EQ(f.MachineKind, 8);
    EXPECT_EQ(app.document()->stepCount(), 1);

    // Without steps the choice takes effect at once.
    app.document()->setStepCount(0);
    EXPECT_TRUE(runWithDialog<CMachineDlg>(f, cmd::Machine, [&](CMachineDlg& dlg) {
        dlg.seriesCombo()->setCurrentIndex(5);
        dlg.okButton()->click();
    }));
    EXPECT_EQ(f.SeriesInUse, Series::Duv4w);
    EXPECT_EQ(f.MachineKind, 5);
    EXPECT_EQ(app.document()->machineKind(), 5);
    shutDown(app);
}

// Each series after the change and after the next start: its status panes,
// its menus, and F7, F8, F9 and F11 enabled exactly where the series has a
// dialog for them.
TEST_F(ShellFrameTest, ASeriesTakesEffectAtOnceAndAtTheNextStart)
{
    const struct {
        Series series;
        int seriesText;
        const char* speed;
        const char* mode;
    } cases[] = {
        {Series::Sov, 110, "ノーマル", "定電圧"},   {Series::Tiv, 111, "ノーマル", "定電圧"},
        {Series::Duv3w, 112, "ノーマル", "定電圧"}, {Series::Narla, 113, "ノーマル", "AC電圧"},
        {Series::Kev, 115, "ノーマル", "定電圧"},   {Series::Duv4w, 116, "ノーマル", "定電流"},
        {Series::Lom, 117, "ノード:5", "定電圧"},   {Series::Zok, 125, "ノーマル", "定電圧"},
        {Series::Narm, 145, "ノーマル", "AC電圧"},  {Series::Narw, 2600, "ノーマル", "AC電圧"},
        {Series::Mox, 147, "バイポーラ", "定電圧"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.series));
        const QStringList panes{str(c.seriesText), QString::fromUtf8(c.speed), QStringLiteral("秒"),
                                QString::fromUtf8(c.mode), QStringLiteral("USB")};
        const auto check = [&](CMainFrame& f) {
            EXPECT_EQ(f.SeriesInUse, c.series);
            EXPECT_EQ(f.MachineKind, machineKindOf(c.series));
            EXPECT_EQ(f.statusPaneTexts(), panes);
            for (int command : {cmd::Mode, cmd::Transfer, cmd::Run, cmd::DirectControl}) {
                EXPECT_EQ(f.commandState(command).enabled, f.servesSeries(command)) << command;
            }
            EXPECT_TRUE(popupCommands(f, CMainFrame::Popup::Settings).contains(cmd::Machine));
            // The link's line settings and terminators, and the product list, follow the kind.
            EXPECT_EQ(f.Link.settings().machineKind, machineKindOf(c.series));
            EXPECT_EQ(f.Products.entry(0), c.series == Series::Lom ? QStringLiteral("FEJ6350,1014") : QString());
        };
        {
            CIvraApp app(setup());
            ASSERT_TRUE(app.InitInstance());
            CMainFrame& f = *app.frame();
            f.SetSeries(c.series);
            check(f);
            EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("Config/MachineKind")).toInt(),
                      machineKindOf(c.series));
            shutDown(app);
        }
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        check(*app.frame());
        shutDown(app);
    }
}

// An empty sequence takes the new kind's columns; the settings take the new
// kind's defaults and formats where they depend on the kind.
TEST_F(ShellFrameTest, ASeriesChangeShowsTheKindsColumnsAndFormats)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    const QStringList moxHeaders = sheetHeaders(app);
    ASSERT_FALSE(moxHeaders.isEmpty());

    f.SetSeries(Series::Sov);
    const QStringList sovHeaders = sheetHeaders(app);
    EXPECT_NE(sovHeaders, moxHeaders);
    EXPECT_EQ(f.Config.protection.Ovp, 35.0);
    EXPECT_EQ(f.Config.protection.Ocp, 10.0);

    f.SetSeries(Series::Duv4w);
    EXPECT_NE(sheetHeaders(app), sovHeaders);
    EXPECT_EQ(f.Config.mode.Mode, 1);
    EXPECT_EQ(f.Config.protection.Ovp, 10.0);
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Config/SeqTime")).toString(), QStringLiteral("1.000"));
    EXPECT_EQ(ini.value(QStringLiteral("Config/Ovp")).toString(), QStringLiteral("10.00"));

    f.SetSeries(Series::Mox);
    EXPECT_EQ(sheetHeaders(app), moxHeaders);
    shutDown(app);
}

// To another series and back leaves every setting of the Mox as it was.
TEST_F(ShellFrameTest, MoxSettingsSurviveATripToAnotherSeries)
{
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        f.Config.mode.bAc = 1;
        f.Config.mode.Repeat = 7;
        f.Config.protection.m_dVoltProtOver = 33.5;
        f.Config.protection.Ovp = 18.25;
        f.Config.protection.UvpTiv = -12.0;
        f.Config.series.SeqTime = 2.5;
        shutDown(app);
    }
    const QMap<QString, QString> before = configSection(iniPath());
    ASSERT_EQ(before.value(QStringLiteral("MachineKind")), QStringLiteral("8"));
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        f.SetSeries(Series::Duv4w);
        EXPECT_EQ(f.Config.protection.Ovp, 18.25);
        f.SetSeries(Series::Mox);
        const QMap<QString, QString> after = configSection(iniPath());
        for (auto it = before.begin(); it != before.end(); ++it) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(after.size(), before.size());
        shutDown(app);
    }
    const QMap<QString, QString> atTheEnd = configSection(iniPath());
    for (auto it = before.begin(); it != before.end(); ++it) {
        EXPECT_EQ(atTheEnd.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(atTheEnd.size(), before.size());
}

// The menus offer a series' own commands where it has a dialog for them;
// 32890 is the Mox protection and the other series' continuous sequences.
TEST_F(ShellFrameTest, MenusOfferWhatTheSeriesHas)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    int nodeRuns = 0;
    f.addSeriesCommand(cmd::Node, {Series::Lom}, [&] { ++nodeRuns; });
    f.addSeriesCommand(cmd::SeqsEditOrProtect, {Series::Narla}, [] {});

    f.SetSeries(Series::Lom);
    QList<int> seq = popupCommands(f, CMainFrame::Popup::Sequence);
    EXPECT_TRUE(seq.contains(cmd::Node));
    EXPECT_FALSE(seq.contains(cmd::SeqsEditOrProtect));
    EXPECT_TRUE(f.routeCommand(cmd::Node));
    EXPECT_EQ(nodeRuns, 1);

    f.SetSeries(Series::Narla);
    seq = popupCommands(f, CMainFrame::Popup::Sequence);
    EXPECT_FALSE(seq.contains(cmd::Node));
    EXPECT_FALSE(f.routeCommand(cmd::Node));
    EXPECT_TRUE(seq.contains(cmd::SeqsEditOrProtect));
    EXPECT_EQ(f.commandAction(cmd::SeqsEditOrProtect)->text(), QStringLiteral("連続シーケンス作成・編集(&D)..."));
    EXPECT_EQ(nodeRuns, 1);
    shutDown(app);
}

// F7, F8, F9 and F11 open each series' own dialog, as the program installs
// its commands; a command the series has no dialog for is disabled.
TEST_F(ShellFrameTest, EachSeriesOpensItsOwnDialogsFromItsKeys)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    InterfaceDlgMemory memory;
    installFrameCommands(app, f, memory);

    const int keys[] = {cmd::Mode, cmd::Transfer, cmd::Run, cmd::DirectControl};
    const struct {
        Series series;
        const char* dialogs[4]; // F7, F8, F9, F11; null: disabled
    } cases[] = {
        {Series::Sov, {"CSeqModeDlg6", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Tiv, {"CSeqModeDlg6", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Duv3w, {"CSeqModeDlg", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Narla, {"CSeqModeDlg", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectNarDlg"}},
        {Series::Kev, {"CSeqModeDlg", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Duv4w, {"CSeqModeDlg1", "CSeqTransmitDlg2", "CSeqRunDlg", "CDirectDuvDlg"}},
        {Series::Lom, {"CSeqModeDlg2", "CProtectDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Zok, {"CSeqModeDlg3", "CSeqTransmitDlg", "CSeqRunDlg", "CDirectDlg"}},
        {Series::Narm, {"CSeqModeDlg", nullptr, nullptr, "CDirectNarmDlg"}},
        {Series::Narw, {"CSeqModeDlg", nullptr, nullptr, "CDirectNarwDlg"}},
        {Series::Mox, {"CSeqModeDlg8", "CSeqTransmitDlg3", "CSeqRunDlg1", "CDirectMoxDlg"}},
    };
    for (const auto& c : cases) {
        f.SetSeries(c.series);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << int(c.series) << " " << keys[k]);
            EXPECT_EQ(f.commandState(keys[k]).enabled, c.dialogs[k] != nullptr);
            if (c.dialogs[k] == nullptr) {
                EXPECT_FALSE(f.routeCommand(keys[k]));
                continue;
            }
            QString name;
            EXPECT_TRUE(runWithDialog<QDialog>(f, keys[k], [&name](QDialog& dlg) {
                name = QString::fromLatin1(dlg.metaObject()->className());
                dlg.reject();
            }));
            EXPECT_EQ(name, QStringLiteral("ivra::") + QLatin1String(c.dialogs[k]));
        }
    }
    f.GetActiveSeqDoc()->setModified(false);
    shutDown(app);
}

// The radio of a control in whichever mode dialog opened.
QRadioButton* modeRadio(QDialog& dlg, int control)
{
    if (auto* d = qobject_cast<CSeqModeDlg*>(&dlg)) {
        return d->radio(control);
    }
    if (auto* d = qobject_cast<FieldModeDialog*>(&dlg)) {
        return d->radio(control);
    }
    if (auto* d = qobject_cast<CSeqModeDlg8*>(&dlg)) {
        return d->radio(control);
    }
    return nullptr;
}

// A fast CV sequence of the Sov, a new document, then another series: the
// mode rules see the mode and speed the user had. The Duv3w and Duv4w run
// fast sequences in CC only, so they take the normal speed with CC; the
// series without a fast speed leave it. The status panes (speed 104, mode
// 103) and the mode dialog show what is in force.
TEST_F(ShellFrameTest, FromAFastCvSovSequenceEachSeriesTakesItsModeRules)
{
    const struct {
        Series series;
        const char* speed;
        const char* mode;
        int speedRadio; // checked in the mode dialog; 0: it has no speed
        int modeRadio;
    } cases[] = {
        {Series::Tiv, "ファースト", "定電圧", 1025, 1020}, {Series::Duv3w, "ノーマル", "定電流", 1016, 1021},
        {Series::Narla, "ノーマル", "AC電圧", 1016, 1020}, {Series::Kev, "ノーマル", "定電圧", 1016, 1020},
        {Series::Duv4w, "ノーマル", "定電流", 1016, 1021}, {Series::Lom, "ノード:5", "定電圧", 0, 1020},
        {Series::Zok, "ノーマル", "定電圧", 0, 1020},      {Series::Narm, "ノーマル", "AC電圧", 1016, 1020},
        {Series::Narw, "ノーマル", "AC電圧", 1016, 1020},  {Series::Mox, "バイポーラ", "定電圧", 0, 1020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.series));
        QFile::remove(iniPath());
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        installSettingsCommands(app, f, f.Mox);
        f.SetSeries(Series::Sov);
        f.Config.series.SeqMode = 1;
        f.Config.mode.Mode = 0;
        ASSERT_EQ(f.statusPaneTexts().value(1), QStringLiteral("ファースト"));
        ASSERT_TRUE(f.routeCommand(cmd::FileNew));

        f.SetSeries(c.series);
        const QStringList panes = f.statusPaneTexts();
        EXPECT_EQ(panes.value(1), QString::fromUtf8(c.speed));
        EXPECT_EQ(panes.value(3), QString::fromUtf8(c.mode));
        bool speedShown = c.speedRadio == 0;
        bool modeShown = false;
        EXPECT_TRUE(runWithDialog<QDialog>(f, cmd::Mode, [&](QDialog& dlg) {
            if (c.speedRadio != 0) {
                QRadioButton* speed = modeRadio(dlg, c.speedRadio);
                speedShown = speed && speed->isChecked();
            }
            QRadioButton* mode = modeRadio(dlg, c.modeRadio);
            modeShown = mode && mode->isChecked();
            dlg.reject();
        }));
        EXPECT_TRUE(speedShown);
        EXPECT_TRUE(modeShown);
        shutDown(app);
    }
}

} // namespace
