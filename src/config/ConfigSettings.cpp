/*
 * Maps the Config section of a profile to and from ConfigSettings through one table of keys, built
 * once. Each key names a profile entry, its type, its limits and an accessor that returns the
 * matching field. load starts from the kind's defaults and walks the table, reading each field
 * with the limits for the machine kind. save walks the same table and writes each field in the
 * kind's number format. Kind rules sit on the keys themselves: Duv4w formats and ranges, the Mox
 * maximum, Tiv-and-Mox-only keys and write-only keys. followKindDefaults moves values still at one
 * kind's defaults to another kind's defaults.
 */
#include "config/ConfigSettings.h"

#include "config/MachineKind.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ivra {

namespace {

// Stands for "no lower limit" on an int key; kAnyMax is the matching "no upper limit". Both are
// the defaults of integer().
constexpr int kAny = INT_MIN;
constexpr int kAnyMax = INT_MAX;

using limitrange::Range;
// The reals whose dialogs take any number: held to the largest value an edit
// takes, on either side, or from 0 where they cannot be negative.
constexpr Range kAnySign{-limitrange::kMostValue, limitrange::kMostValue};
constexpr Range kNotNegative{0.0, limitrange::kMostValue};

// Builds the key table one row at a time. Each adder appends one ConfigKey. The modifiers
// listIndex, duv4wFormat, duv4wRange, moxMaximum and markLast change only the row added last, so
// each must follow the adder of its key and needs at least one row before it.
class KeyTable {
public:
    // Ints: flags accept 0 and 1, other keys the range of their control.
    template <typename Field> void integer(const QString& name, Field field, int minimum = kAny, int maximum = kAnyMax)
    {
        // The maximum is passed twice, once for all kinds and once for Mox, so an int key reads
        // the same range on Mox unless moxMaximum changes it.
        m_keys.push_back(
            {name, ConfigType::Int, nullptr, nullptr, minimum, maximum, maximum, false, false, wrap(field), false});
    }
    // The last key is the index of a list: outside its range it reads as the default.
    void listIndex() { m_keys.back().outsideReadsDefault = true; }
    // A flag is an int held to 0 and 1.
    template <typename Field> void flag(const QString& name, Field field) { integer(name, field, 0, 1); }
    // Reals: the format they are written in and the range they are held to.
    template <typename Field> void real(const QString& name, Field field, const char* format, limitrange::Range range)
    {
        // Reals carry no int limits. Their range is set after the row is added, and the general
        // and Duv4w ranges start equal so that duv4wRange can replace just the second.
        m_keys.push_back(
            {name, ConfigType::Real, format, nullptr, kAny, kAnyMax, kAnyMax, false, false, wrap(field), false});
        m_keys.back().realRange = range;
        m_keys.back().realRangeDuv4w = range;
    }
    // The last (real) key's format and range when the machine kind is Duv4w.
    void duv4wFormat(const char* format) { m_keys.back().formatDuv4w = format; }
    void duv4wRange(limitrange::Range range) { m_keys.back().realRangeDuv4w = range; }
    template <typename Field> void text(const QString& name, Field field)
    {
        m_keys.push_back(
            {name, ConfigType::Text, nullptr, nullptr, kAny, kAnyMax, kAnyMax, false, false, wrap(field), false});
    }
    // A digit string reuses the int limits as its exact length: count is stored as both minimum
    // and maximum, and isDigits later checks the text's length against them.
    template <typename Field> void digits(const QString& name, Field field, int count)
    {
        m_keys.push_back(
            {name, ConfigType::Digits, nullptr, nullptr, count, count, count, false, false, wrap(field), false});
    }
    // The last key's largest value for the Mox kind.
    void moxMaximum(int maximum) { m_keys.back().moxMaximum = maximum; }
    // tivMoxOnly keeps the key out of both load and save for kinds other than Tiv and Mox.
    // writeOnly keeps it out of load only.
    void markLast(bool tivMoxOnly, bool writeOnly)
    {
        m_keys.back().tivMoxOnly = tivMoxOnly;
        m_keys.back().writeOnly = writeOnly;
    }
    // Moves the rows out and leaves the builder empty; buildTable calls it once, at the end.
    std::vector<ConfigKey> take() { return std::move(m_keys); }

private:
    // Turns an accessor that returns a typed reference into one that returns an untyped pointer,
    // so rows of every type share one accessor type.
    template <typename Field> static std::function<void*(ConfigSettings&)> wrap(Field field)
    {
        // The lambda holds field by value, so the stored accessor does not depend on the builder.
        return [field](ConfigSettings& s) -> void* { return &field(s); };
    }
    std::vector<ConfigKey> m_keys;
};

// Builds an indexed key name from a printf pattern; Repeat%d with 3 gives Repeat3.
QString indexed(const char* pattern, int i)
{
    return num::sprintf(pattern, i);
}

// True when the text has between minimum and maximum characters and each one is an ASCII digit.
// With both limits 5, 12345 passes while 1234 and 12a45 fail.
bool isDigits(const QString& text, int minimum, int maximum)
{
    return text.size() >= minimum && text.size() <= maximum &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Lists every Config key in the order load reads and save writes them. The limits given here are
// the ones load applies to each key.
std::vector<ConfigKey> buildTable()
{
    KeyTable t;
    using S = ConfigSettings;
    // The bars.
    t.flag(QStringLiteral("ToolBar"), [](S& s) -> int& { return s.display.ToolBar; });
    t.flag(QStringLiteral("StatusBar"), [](S& s) -> int& { return s.display.StatusBar; });
    // Link, speed and mode, run and monitor basics.
    t.integer(
        QStringLiteral("Interface"), [](S& s) -> int& { return s.iface.Interface; }, 0, 3);
    t.integer(
        QStringLiteral("Address"), [](S& s) -> int& { return s.iface.Address; }, 1, 14);
    t.integer(
        QStringLiteral("Port"), [](S& s) -> int& { return s.iface.Port; }, 1, 9);
    // Keys given no limits take any int value.
    t.integer(QStringLiteral("Maker"), [](S& s) -> int& { return s.iface.Maker; });
    t.integer(QStringLiteral("AddressNet"), [](S& s) -> int& { return s.iface.AddressNet; });
    t.integer(QStringLiteral("MakerNet"), [](S& s) -> int& { return s.iface.MakerNet; });
    t.text(QStringLiteral("IpAddr"), [](S& s) -> QString& { return s.iface.IpAddr; });
    t.text(QStringLiteral("Tcpip"), [](S& s) -> QString& { return s.iface.Tcpip; });
    t.text(QStringLiteral("GpibId"), [](S& s) -> QString& { return s.iface.GpibId; });
    t.flag(QStringLiteral("Speed"), [](S& s) -> int& { return s.iface.Speed; });
    t.integer(
        QStringLiteral("SeqMode"), [](S& s) -> int& { return s.series.SeqMode; }, 0, 2);
    t.integer(
        QStringLiteral("SeqMode2"), [](S& s) -> int& { return s.mode.SeqMode2; }, 0, 1);
    t.integer(
        QStringLiteral("Unit"), [](S& s) -> int& { return s.mode.Unit; }, 0, 3);
    t.integer(
        QStringLiteral("Unit2"), [](S& s) -> int& { return s.series.Unit2; }, 0, 3);
    t.integer(
        QStringLiteral("Mode"), [](S& s) -> int& { return s.mode.Mode; }, 0, 3);
    t.moxMaximum(1); // CV and CC only
    t.real(
        QStringLiteral("SeqTime"), [](S& s) -> double& { return s.series.SeqTime; }, "%.1f", limitrange::kInterval);
    // On the Duv4w, SeqTime is written with three decimals and held to kIntervalDuv4w. Other kinds
    // use one decimal and kInterval.
    t.duv4wFormat("%.3f");
    t.duv4wRange(limitrange::kIntervalDuv4w);
    t.flag(QStringLiteral("OutOff"), [](S& s) -> int& { return s.run.OutOff; });
    t.integer(
        QStringLiteral("Repeat"), [](S& s) -> int& { return s.mode.Repeat; }, 1, 10000);
    t.flag(QStringLiteral("AllDel"), [](S& s) -> int& { return s.transfer.AllDel; });
    t.flag(QStringLiteral("RampSplit"), [](S& s) -> int& { return s.transfer.RampSplit; });
    t.flag(QStringLiteral("Acs"), [](S& s) -> int& { return s.series.Acs; });
    t.flag(QStringLiteral("MonitorGraph"), [](S& s) -> int& { return s.monitor.MonitorGraph; });
    // Adds eight keys, Repeat0 to Repeat7, one per element of series.Repeat, each 1 to 10000. Each
    // lambda captures its own i by value, so each row reaches its own element.
    for (int i = 0; i < 8; ++i) {
        t.integer(
            indexed("Repeat%d", i), [i](S& s) -> int& { return s.series.Repeat[static_cast<size_t>(i)]; }, 1, 10000);
    }
    t.flag(QStringLiteral("ChainLoop"), [](S& s) -> int& { return s.series.ChainLoop; });
    t.integer(
        QStringLiteral("WriteProgNo"), [](S& s) -> int& { return s.transfer.WriteProgNo; }, 1, 16);
    // WriteProgNo, ReadProgNo and RunProgNo are list indexes: a stored 0 or 17 is ignored and the
    // default is kept.
    t.listIndex();
    t.integer(
        QStringLiteral("ReadProgNo"), [](S& s) -> int& { return s.transfer.ReadProgNo; }, 1, 16);
    t.listIndex();
    t.integer(
        QStringLiteral("RunProgNo"), [](S& s) -> int& { return s.run.RunProgNo; }, 1, 16);
    t.listIndex();
    t.flag(QStringLiteral("Memory"), [](S& s) -> int& { return s.series.Memory; });
    t.real(
        QStringLiteral("Freq"), [](S& s) -> double& { return s.series.Freq; }, "%.2f", limitrange::kFrequency);
    t.integer(QStringLiteral("State"), [](S& s) -> int& { return s.series.State; });
    t.integer(
        QStringLiteral("MonitorTime"), [](S& s) -> int& { return s.monitor.MonitorTime; }, 500, 600000);
    t.flag(QStringLiteral("Curr"), [](S& s) -> int& { return s.monitor.Curr; });
    t.flag(QStringLiteral("Power"), [](S& s) -> int& { return s.monitor.Power; });
    t.flag(QStringLiteral("Volt"), [](S& s) -> int& { return s.monitor.Volt; });
    t.flag(QStringLiteral("File"), [](S& s) -> int& { return s.monitor.File; });
    t.flag(QStringLiteral("PassTime"), [](S& s) -> int& { return s.monitor.PassTime; });
    t.flag(QStringLiteral("MonStart"), [](S& s) -> int& { return s.monitor.MonStart; });
    t.flag(QStringLiteral("MonEnd"), [](S& s) -> int& { return s.monitor.MonEnd; });
    // Folders.
    t.text(QStringLiteral("Folder"), [](S& s) -> QString& { return s.monitor.Folder; });
    t.text(QStringLiteral("Folders"), [](S& s) -> QString& { return s.environment.Folders; });
    t.text(QStringLiteral("OpenFolder"), [](S& s) -> QString& { return s.environment.OpenFolder; });
    t.text(QStringLiteral("FolderMon"), [](S& s) -> QString& { return s.environment.FolderMon; });
    // Load settings, places, protection, initial values, environment.
    t.real(
        QStringLiteral("OffCurr"), [](S& s) -> double& { return s.series.OffCurr; }, "%.4f", kAnySign);
    t.duv4wRange(kNotNegative); // the load's value after the run, 0 or more
    t.real(
        QStringLiteral("Slew"), [](S& s) -> double& { return s.series.Slew; }, "%.7f", kNotNegative);
    t.flag(QStringLiteral("bSlew"), [](S& s) -> int& { return s.series.bSlew; });
    t.integer(
        QStringLiteral("CurrRange"), [](S& s) -> int& { return s.series.CurrRange; }, 1, 3);
    t.listIndex();
    t.integer(
        QStringLiteral("nVoltRange"), [](S& s) -> int& { return s.series.nVoltRange; }, 1, 2);
    t.listIndex();
    t.integer(
        QStringLiteral("VoltPlace"), [](S& s) -> int& { return s.display.VoltPlace; }, 0, 1);
    t.listIndex();
    t.integer(
        QStringLiteral("CurrPlace"), [](S& s) -> int& { return s.display.CurrPlace; }, 0, 3);
    t.listIndex();
    t.integer(
        QStringLiteral("PowerPlace"), [](S& s) -> int& { return s.display.PowerPlace; }, 0, 2);
    t.listIndex();
    t.integer(
        QStringLiteral("ResistPlace"), [](S& s) -> int& { return s.display.ResistPlace; }, 0, 1);
    t.listIndex();
    t.real(
        QStringLiteral("Ovp"), [](S& s) -> double& { return s.protection.Ovp; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("Ocp"), [](S& s) -> double& { return s.protection.Ocp; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("UvpTiv"), [](S& s) -> double& { return s.protection.UvpTiv; }, "%.2f", kAnySign);
    // UvpTiv and UcpTiv are read and written only for Tiv and Mox.
    t.markLast(true, false);
    t.real(
        QStringLiteral("UcpTiv"), [](S& s) -> double& { return s.protection.UcpTiv; }, "%.2f", kAnySign);
    t.markLast(true, false);
    t.real(
        QStringLiteral("Uvp"), [](S& s) -> double& { return s.protection.Uvp; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("Ucp"), [](S& s) -> double& { return s.protection.Ucp; }, "%.2f", kAnySign);
    t.flag(QStringLiteral("UvpOn"), [](S& s) -> int& { return s.protection.UvpOn; });
    t.flag(QStringLiteral("UcpOn"), [](S& s) -> int& { return s.protection.UcpOn; });
    t.flag(QStringLiteral("OppOn"), [](S& s) -> int& { return s.protection.OppOn; });
    // Node is a list index from 5 to 36; a stored value outside that keeps the default.
    t.integer(
        QStringLiteral("Node"), [](S& s) -> int& { return s.iface.Node; }, 5, 36);
    t.listIndex();
    t.flag(QStringLiteral("MonFirst"), [](S& s) -> int& { return s.protection.MonFirst; });
    t.real(
        QStringLiteral("OvpSoft"), [](S& s) -> double& { return s.protection.OvpSoft; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("OcpSoft"), [](S& s) -> double& { return s.protection.OcpSoft; }, "%.2f", kAnySign);
    t.flag(QStringLiteral("OvpOnSoft"), [](S& s) -> int& { return s.protection.OvpOnSoft; });
    t.flag(QStringLiteral("OcpOnSoft"), [](S& s) -> int& { return s.protection.OcpOnSoft; });
    t.real(
        QStringLiteral("LimitVolt"), [](S& s) -> double& { return s.protection.LimitVolt; }, "%.2f",
        Range{0.0, limitrange::kCurrentOrVoltage});
    t.real(
        QStringLiteral("LimitCurr"), [](S& s) -> double& { return s.protection.LimitCurr; }, "%.2f",
        Range{0.0, limitrange::kCurrentOrVoltage});
    t.real(
        QStringLiteral("LimitPower"), [](S& s) -> double& { return s.protection.LimitPower; }, "%.1f",
        Range{0.0, limitrange::kPower});
    t.flag(QStringLiteral("nOvp"), [](S& s) -> int& { return s.protection.nOvp; });
    t.listIndex();
    t.integer(
        QStringLiteral("PersentOvp"), [](S& s) -> int& { return s.protection.PersentOvp; }, 1, 100);
    t.real(
        QStringLiteral("ConstOvp"), [](S& s) -> double& { return s.protection.ConstOvp; }, "%.3f",
        Range{0.0, limitrange::kCurrentOrVoltage});
    t.real(
        QStringLiteral("DelayTime"), [](S& s) -> double& { return s.protection.DelayTime; }, "%.1f",
        Range{0.0, limitrange::kDelay});
    t.integer(
        QStringLiteral("Protect"), [](S& s) -> int& { return s.protection.Protect; }, 0, 3);
    t.listIndex();
    t.flag(QStringLiteral("ProtectStop"), [](S& s) -> int& { return s.protection.ProtectStop; });
    t.real(
        QStringLiteral("Opp"), [](S& s) -> double& { return s.protection.Opp; }, "%.2f", kAnySign);
    t.flag(QStringLiteral("bInitCurr"), [](S& s) -> int& { return s.initial.bInitCurr; });
    t.flag(QStringLiteral("bInitVolt"), [](S& s) -> int& { return s.initial.bInitVolt; });
    t.real(
        QStringLiteral("InitCurr"), [](S& s) -> double& { return s.initial.InitCurr; }, "%.3f", kNotNegative);
    t.real(
        QStringLiteral("InitVolt"), [](S& s) -> double& { return s.initial.InitVolt; }, "%.3f", kNotNegative);
    t.flag(QStringLiteral("bInitPower"), [](S& s) -> int& { return s.initial.bInitPower; });
    t.flag(QStringLiteral("bInitRes"), [](S& s) -> int& { return s.initial.bInitRes; });
    t.real(
        QStringLiteral("InitPower"), [](S& s) -> double& { return s.initial.InitPower; }, "%.2f", kNotNegative);
    t.real(
        QStringLiteral("InitRes"), [](S& s) -> double& { return s.initial.InitRes; }, "%.4f", kNotNegative);
    t.flag(QStringLiteral("Ivx"), [](S& s) -> int& { return s.environment.Ivx; });
    t.flag(QStringLiteral("Txt"), [](S& s) -> int& { return s.monitor.Txt; });
    t.text(QStringLiteral("Ext"), [](S& s) -> QString& { return s.monitor.Ext; });
    t.integer(
        QStringLiteral("Duv1"), [](S& s) -> int& { return s.iface.Duv1; }, 0, 8);
    t.text(QStringLiteral("SN1"), [](S& s) -> QString& { return s.iface.SN1; });
    t.text(QStringLiteral("FindUsb"), [](S& s) -> QString& { return s.iface.FindUsb; });
    t.text(QStringLiteral("FindLan"), [](S& s) -> QString& { return s.iface.FindLan; });
    t.flag(QStringLiteral("bCv"), [](S& s) -> int& { return s.series.bCv; });
    t.flag(QStringLiteral("bCc"), [](S& s) -> int& { return s.series.bCc; });
    t.real(
        QStringLiteral("CvVal"), [](S& s) -> double& { return s.series.CvVal; }, "%.3f", kAnySign);
    t.real(
        QStringLiteral("CcVal"), [](S& s) -> double& { return s.series.CcVal; }, "%.3f", kAnySign);
    // Wait0 to Wait3 have a lower limit of 0 and no upper limit.
    for (int i = 0; i < 4; ++i) {
        t.integer(
            indexed("Wait%d", i), [i](S& s) -> int& { return s.series.Wait[static_cast<size_t>(i)]; }, 0);
    }
    // These codes must be exactly five digits; any other stored text leaves the default.
    t.digits(
        QStringLiteral("NarlaSpecCode1"), [](S& s) -> QString& { return s.series.NarlaSpecCode1; }, 5);
    t.digits(
        QStringLiteral("NarlaSpecCode2"), [](S& s) -> QString& { return s.series.NarlaSpecCode2; }, 5);
    t.flag(QStringLiteral("bWaveView"), [](S& s) -> int& { return s.display.bWaveView; });
    // WaveType0 to WaveType4 are each a list index of 0 or 1.
    for (int i = 0; i < 5; ++i) {
        t.integer(
            indexed("WaveType%d", i), [i](S& s) -> int& { return s.series.WaveType[static_cast<size_t>(i)]; }, 0, 1);
        t.listIndex();
    }
    t.flag(QStringLiteral("FileMem"), [](S& s) -> int& { return s.monitor.FileMem; });
    t.integer(QStringLiteral("JorPower"), [](S& s) -> int& { return s.series.JorPower; });
    t.flag(QStringLiteral("bAc"), [](S& s) -> int& { return s.mode.bAc; });
    t.flag(QStringLiteral("bRamp"), [](S& s) -> int& { return s.mode.bRamp; });
    t.flag(QStringLiteral("bGroup"), [](S& s) -> int& { return s.mode.bGroup; });
    t.flag(QStringLiteral("bAmp"), [](S& s) -> int& { return s.mode.bAmp; });
    t.flag(QStringLiteral("bFreq"), [](S& s) -> int& { return s.mode.bFreq; });
    t.flag(QStringLiteral("bTrig"), [](S& s) -> int& { return s.mode.bTrig; });
    t.flag(QStringLiteral("bOut"), [](S& s) -> int& { return s.mode.bOut; });
    t.flag(QStringLiteral("bPause"), [](S& s) -> int& { return s.mode.bPause; });
    t.flag(QStringLiteral("bPhase"), [](S& s) -> int& { return s.mode.bPhase; });
    t.flag(QStringLiteral("bDuty"), [](S& s) -> int& { return s.mode.bDuty; });
    t.flag(QStringLiteral("bInf"), [](S& s) -> int& { return s.mode.bInf; });
    // The waveform folder.
    t.text(QStringLiteral("WaveFolder"), [](S& s) -> QString& { return s.environment.WaveFolder; });
    // Duv4w hardware protection, graph editing, monitor columns, responses,
    // run dialog, sounds and confirmations, groups, measurement, Mox protection.
    t.real(
        QStringLiteral("m_dOcpHard"), [](S& s) -> double& { return s.protection.m_dOcpHard; }, "%.5f", kNotNegative);
    t.real(
        QStringLiteral("m_dOppHard"), [](S& s) -> double& { return s.protection.m_dOppHard; }, "%.5f", kNotNegative);
    t.real(
        QStringLiteral("m_dUvpHard"), [](S& s) -> double& { return s.protection.m_dUvpHard; }, "%.5f", kNotNegative);
    t.flag(QStringLiteral("m_bOcpLoad"), [](S& s) -> int& { return s.protection.m_bOcpLoad; });
    t.flag(QStringLiteral("m_bOppLoad"), [](S& s) -> int& { return s.protection.m_bOppLoad; });
    t.flag(QStringLiteral("m_bUvpOn"), [](S& s) -> int& { return s.protection.m_bUvpOn; });
    t.flag(QStringLiteral("m_bCutoff"), [](S& s) -> int& { return s.protection.m_bCutoff; });
    t.integer(
        QStringLiteral("m_nCutoffHour"), [](S& s) -> int& { return s.protection.m_nCutoffHour; }, 0, 999);
    t.integer(
        QStringLiteral("m_nCutoffMin"), [](S& s) -> int& { return s.protection.m_nCutoffMin; }, 0, 59);
    t.integer(
        QStringLiteral("m_nResolutionTime"), [](S& s) -> int& { return s.display.m_nResolutionTime; }, 0);
    t.integer(
        QStringLiteral("m_nResolutionValue"), [](S& s) -> int& { return s.display.m_nResolutionValue; }, 0);
    t.flag(QStringLiteral("m_nOnlyStep"), [](S& s) -> int& { return s.display.m_nOnlyStep; });
    t.integer(
        QStringLiteral("m_nCol1"), [](S& s) -> int& { return s.monitor.m_nCol1; }, 0, 3);
    t.integer(
        QStringLiteral("m_nCol2"), [](S& s) -> int& { return s.monitor.m_nCol2; }, 0, 3);
    t.integer(
        QStringLiteral("m_nCol3"), [](S& s) -> int& { return s.monitor.m_nCol3; }, 0, 3);
    t.integer(
        QStringLiteral("m_nCol4"), [](S& s) -> int& { return s.monitor.m_nCol4; }, 0, 3);
    t.integer(
        QStringLiteral("m_nVoltResponce"), [](S& s) -> int& { return s.mode.m_nVoltResponce; }, 0);
    t.integer(
        QStringLiteral("m_nCurrResponce"), [](S& s) -> int& { return s.mode.m_nCurrResponce; }, 0);
    t.flag(QStringLiteral("m_bOvpLoad"), [](S& s) -> int& { return s.protection.m_bOvpLoad; });
    t.flag(QStringLiteral("m_bPowerOff"), [](S& s) -> int& { return s.protection.m_bPowerOff; });
    t.integer(
        QStringLiteral("nRunTab"), [](S& s) -> int& { return s.run.nRunTab; }, 0);
    t.flag(QStringLiteral("bSound"), [](S& s) -> int& { return s.monitor.bSound; });
    t.flag(QStringLiteral("bSeqMsg"), [](S& s) -> int& { return s.environment.bSeqMsg; });
    t.flag(QStringLiteral("bArbMsg"), [](S& s) -> int& { return s.environment.bArbMsg; });
    t.integer(
        QStringLiteral("nGrpCount"), [](S& s) -> int& { return s.mode.nGrpCount; }, 1, 16);
    // Adds sixteen pairs, nGrpRun0 to nGrpRun15 and nGrpRepeat0 to nGrpRepeat15. nGrpRun takes any
    // int and nGrpRepeat takes 1 to 10000.
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<size_t>(i);
        t.integer(indexed("nGrpRun%d", i), [at](S& s) -> int& { return s.mode.nGrpRun[at]; });
        t.integer(
            indexed("nGrpRepeat%d", i), [at](S& s) -> int& { return s.mode.nGrpRepeat[at]; }, 1, 10000);
    }
    t.integer(
        QStringLiteral("nMeasMode"), [](S& s) -> int& { return s.monitor.nMeasMode; }, 0, 4);
    t.real(
        QStringLiteral("dMeasTime"), [](S& s) -> double& { return s.monitor.dMeasTime; }, "%.4f",
        limitrange::kMeasTime);
    t.flag(QStringLiteral("bMeasTime"), [](S& s) -> int& { return s.monitor.bMeasTime; });
    t.integer(
        QStringLiteral("m_nModelResp"), [](S& s) -> int& { return s.mode.m_nModelResp; }, 0);
    t.real(
        QStringLiteral("m_dCurrProtOver"), [](S& s) -> double& { return s.protection.m_dCurrProtOver; }, "%.4f",
        kAnySign);
    t.real(
        QStringLiteral("m_dCurrProtUnd"), [](S& s) -> double& { return s.protection.m_dCurrProtUnd; }, "%.4f",
        kAnySign);
    t.real(
        QStringLiteral("m_dCurrLimUpp"), [](S& s) -> double& { return s.protection.m_dCurrLimUpp; }, "%.4f", kAnySign);
    t.real(
        QStringLiteral("m_dCurrLimLow"), [](S& s) -> double& { return s.protection.m_dCurrLimLow; }, "%.4f", kAnySign);
    t.real(
        QStringLiteral("m_dVoltProtOver"), [](S& s) -> double& { return s.protection.m_dVoltProtOver; }, "%.4f",
        kAnySign);
    t.real(
        QStringLiteral("m_dVoltProtUnd"), [](S& s) -> double& { return s.protection.m_dVoltProtUnd; }, "%.4f",
        kAnySign);
    t.real(
        QStringLiteral("m_dVoltLimUpp"), [](S& s) -> double& { return s.protection.m_dVoltLimUpp; }, "%.4f", kAnySign);
    t.real(
        QStringLiteral("m_dVoltLimLow"), [](S& s) -> double& { return s.protection.m_dVoltLimLow; }, "%.4f", kAnySign);
    // The Narm's and Narw's current limits.
    t.real(
        QStringLiteral("NarmAcCurr"), [](S& s) -> double& { return s.protection.NarmAcCurr; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("NarmDcCurr"), [](S& s) -> double& { return s.protection.NarmDcCurr; }, "%.2f", kAnySign);
    t.flag(QStringLiteral("NarmCurrProt"), [](S& s) -> int& { return s.protection.NarmCurrProt; });
    t.real(
        QStringLiteral("NarwAcCurr"), [](S& s) -> double& { return s.protection.NarwAcCurr; }, "%.2f", kAnySign);
    t.real(
        QStringLiteral("NarwDcCurr"), [](S& s) -> double& { return s.protection.NarwDcCurr; }, "%.2f", kAnySign);
    // Written only.
    t.integer(QStringLiteral("LimitNo"), [](S& s) -> int& { return s.display.LimitNo; });
    // LimitNo is saved but never loaded, so after load it always holds its default.
    t.markLast(false, true);
    return t.take();
}

} // namespace

// The Duv4w format applies only when the key has one. Every other kind, and a Duv4w key without
// one, gets the general format.
const char* ConfigKey::formatFor(int machineKind) const
{
    return (machineKind == MachineKind::Duv4w && formatDuv4w) ? formatDuv4w : format;
}

// For keys without duv4wRange the two ranges are equal, so only keys such as SeqTime and OffCurr
// read a different range on the Duv4w.
limitrange::Range ConfigKey::realRangeFor(int machineKind) const
{
    return machineKind == MachineKind::Duv4w ? realRangeDuv4w : realRange;
}

// Only the Mox kind uses moxMaximum. For Mode it is 1, so a Mox reads Mode 0 or 1 while other
// kinds read 0 to 3.
int ConfigKey::maximumFor(int machineKind) const
{
    return machineKind == MachineKind::Mox ? moxMaximum : maximum;
}

// Keys not marked tivMoxOnly apply to every kind.
bool ConfigKey::appliesTo(int machineKind) const
{
    return !tivMoxOnly || machineKind == MachineKind::Tiv || machineKind == MachineKind::Mox;
}

// The table is built on the first call and kept for the program's life. As a function-local
// static, it is built once even when callers arrive at the same time.
const std::vector<ConfigKey>& configKeys()
{
    static const std::vector<ConfigKey> table = buildTable();
    return table;
}

// The one profile section every key is read from and written to.
const QString& ConfigSettings::section()
{
    static const QString name = QStringLiteral("Config");
    return name;
}

// Starts from a default-constructed ConfigSettings and overrides only the kind-dependent values
// and the folders.
ConfigSettings ConfigSettings::defaults(int machineKind, const QString& dataFolder)
{
    ConfigSettings s;
    // The Duv4w starts in Mode 1; other kinds keep the default-constructed Mode.
    if (machineKind == MachineKind::Duv4w) {
        s.mode.Mode = 1;
    }
    // Ovp and Ocp defaults by kind are: Sov 35 and 10, Tiv and Mox 20 and 5, and every other kind
    // 10 and 1. followKindDefaults compares against these values.
    if (machineKind == MachineKind::Sov) {
        s.protection.Ovp = 35.0;
        s.protection.Ocp = 10.0;
    } else if (machineKind == MachineKind::Tiv || machineKind == MachineKind::Mox) {
        s.protection.Ovp = 20.0;
        s.protection.Ocp = 5.0;
    } else {
        s.protection.Ovp = 10.0;
        s.protection.Ocp = 1.0;
    }
    s.monitor.Folder = dataFolder;
    s.environment.Folders = dataFolder;
    s.environment.OpenFolder = dataFolder;
    s.environment.FolderMon = dataFolder;
    // The paths are joined by plain concatenation, so dataFolder is expected to end with its
    // separator.
    s.environment.WaveFolder = dataFolder + QStringLiteral("data/");
    return s;
}

// Every field is first reset to the kind's defaults. A key missing from the profile, or skipped
// for this kind, therefore ends with its default and not with the earlier value.
void ConfigSettings::load(const Profile& profile, int machineKind, const QString& dataFolder)
{
    *this = defaults(machineKind, dataFolder);
    const QString& sec = section();
    for (const ConfigKey& key : configKeys()) {
        // Write-only keys and keys meant for other kinds are not read, so their fields keep the
        // defaults.
        if (key.writeOnly || !key.appliesTo(machineKind)) {
            continue;
        }
        switch (key.type) {
        // Ints are read with the current default as fallback, using the key's minimum and the
        // maximum for this kind.
        case ConfigType::Int: {
            int& v = key.intIn(*this);
            const int maximum = key.maximumFor(machineKind);
            // An ordinary int passes its range to the profile reader. A list index is read without
            // limits and kept only when it lies inside the range, so a stored WriteProgNo of 17
            // leaves the default.
            if (!key.outsideReadsDefault) {
                v = profile.getInt(sec, key.name, v, key.minimum, maximum);
            } else if (const int stored = profile.getInt(sec, key.name, v);
                       stored >= key.minimum && stored <= maximum) {
                v = stored; // else the default stays
            }
            break;
        }
        // Reals use the range for this kind; SeqTime, for example, takes kIntervalDuv4w on the
        // Duv4w.
        case ConfigType::Real: {
            double& v = key.realIn(*this);
            const Range range = key.realRangeFor(machineKind);
            v = profile.getReal(sec, key.name, v, range.low, range.high);
            break;
        }
        case ConfigType::Text: {
            QString& v = key.textIn(*this);
            v = profile.getString(sec, key.name, v);
            break;
        }
        // A digits value replaces the default only when it passes isDigits with the key's length,
        // so a five-digit code rejects 1234.
        case ConfigType::Digits: {
            QString& v = key.textIn(*this);
            const QString read = profile.getString(sec, key.name, v);
            if (isDigits(read, key.minimum, key.maximum)) {
                v = read;
            }
            break;
        }
        }
    }
}

// Runs when the machine kind changes. A value left at the old kind's default moves to the new
// kind's default, and a value the user changed stays as it is.
void ConfigSettings::followKindDefaults(int oldKind, int newKind)
{
    // Both default sets are built with an empty folder, since only Mode, Ovp and Ocp are compared
    // and none of them depends on the folder.
    const ConfigSettings was = defaults(oldKind, QString());
    const ConfigSettings now = defaults(newKind, QString());
    // A fast sequence of the Duv3w or Duv4w keeps its mode: their fast speed
    // takes no CV.
    const bool fastLoad = series.SeqMode == 1 && (newKind == MachineKind::Duv3w || newKind == MachineKind::Duv4w);
    // For example, moving from Sov to Duv4w turns a Mode still at the old default into 1, unless
    // SeqMode is 1, in which case Mode stays.
    if (mode.Mode == was.mode.Mode && !fastLoad) {
        mode.Mode = now.mode.Mode;
    }
    // The stored texts' precision: a value within it of the old default is that default.
    const auto follow = [](double& value, double oldDefault, double newDefault) {
        // For example, moving from Sov to Tiv turns an Ovp of 35.003 into 20, while an Ovp of 34.9
        // is more than 0.005 away and stays.
        if (std::abs(value - oldDefault) < 0.005) {
            value = newDefault;
        }
    };
    follow(protection.Ovp, was.protection.Ovp, now.protection.Ovp);
    follow(protection.Ocp, was.protection.Ocp, now.protection.Ocp);
}

// Writes every key that applies to the kind, write-only ones included, with reals in the kind's
// format.
void ConfigSettings::save(Profile& profile, int machineKind) const
{
    const QString& sec = section();
    auto& self = const_cast<ConfigSettings&>(*this); // the table's accessors are shared by load and save
    for (const ConfigKey& key : configKeys()) {
        // Tiv-and-Mox-only keys are not written for other kinds, so this method leaves their
        // stored entries as they were.
        if (!key.appliesTo(machineKind)) {
            continue;
        }
        switch (key.type) {
        case ConfigType::Int:
            profile.writeInt(sec, key.name, key.intIn(self));
            break;
        case ConfigType::Real:
            // SeqTime 2.5, for example, is written as 2.500 on the Duv4w and as 2.5 on other
            // kinds.
            profile.writeReal(sec, key.name, key.realIn(self), key.formatFor(machineKind));
            break;
        case ConfigType::Text:
        case ConfigType::Digits:
            profile.writeString(sec, key.name, key.textIn(self));
            break;
        }
    }
}

} // namespace ivra
