#pragma once
// The main frame's persisted settings: one member per key of the profile
// section "Config", each named as its key. The frame reads them all when it is
// created and writes them all back when it is destroyed; in between these
// members are the only copy, and dialogs copy them in and back on OK.
//
// Ints are stored as integers, reals as texts in each key's fixed format and
// read back with atof semantics (a text that is no number reads as 0), texts as
// they are. Values read are clamped to what their controls accept.

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace ivra {

class Profile;

// The link: edited by the interface dialog, applied to the link object by
// CMainFrame::ApplyInterfaceSettings.
struct InterfaceSettings {
    int Interface = 2;  // LinkChoice: 0 RS-232C, 1 GPIB, 2 USB, 3 LAN
    int Port = 1;       // COM port number 1 to 9
    int Speed = 0;      // RS-232C "9600" box
    int Address = 1;    // GPIB address 1 to 14
    int Maker = 1;      // GPIB route: 5 the USB GPIB adapter's library, other values VISA
    int MakerNet = 1;   // board maker of the board-library controls
    int AddressNet = 1; // GPIB address of the board-library controls
    QString GpibId;     // GPIB board identifier for GPIB through VISA
    int Duv1 = 0;       // index of the ProductList entry of the USB instrument (0 to 8)
    QString SN1;        // USB serial number
    QString FindUsb;    // USB search result of the interface dialog
    QString IpAddr;     // LAN IP address
    QString Tcpip;      // LAN resource chosen in the interface dialog
    QString FindLan;    // LAN search result of the interface dialog
    int Node = 5;       // node address of the Lom controller (5 to 36)
};

// The Mox sequence mode: edited by the Mox mode dialog and carried in the header
// of the sequence file (opening a file overwrites them).
struct MoxModeSettings {
    int SeqMode2 = 0; // polarity: 0 bipolar, 1 unipolar
    int Unit = 1;     // time unit: 0 ms, 1 s, 2 min, 3 h
    int Mode = 0;     // 0 CV, 1 CC (other series also 2 CP, 3 CR)
    int Repeat = 1;   // repeat count, 1 to 10000
    int bInf = 0;     // 1: repeat without end
    // Optional step columns in use.
    int bTrig = 0;
    int bOut = 0;
    int bPause = 0;
    int bRamp = 0;
    int bAc = 0;
    int bAmp = 0;
    int bFreq = 0;
    int bPhase = 0;
    int bDuty = 0;
    int bGroup = 0;    // 1: the sequence is written as program groups
    int nGrpCount = 1; // number of groups, 1 to 16
    std::array<int, 16> nGrpRun{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int, 16> nGrpRepeat{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_nVoltResponce = 0; // voltage response list index
    int m_nCurrResponce = 0; // current response list index
    int m_nModelResp = 0;    // model whose response lists are offered
};

// The Mox transfer dialog.
struct TransferSettings {
    int WriteProgNo = 1; // program written, 1 to 16
    int ReadProgNo = 1;  // program read back, 1 to 16
    int AllDel = 1;      // erase all programs before writing
    int RampSplit = 1;   // split long DC ramps
};

// The run dialog.
struct RunSettings {
    int OutOff = 1;    // switch the output off when a run ends
    int nRunTab = 2;   // tab shown when the run dialog opens
    int RunProgNo = 1; // program to run, 1 to 16
};

// Monitoring during a run and the monitor file.
struct MonitorSettings {
    int MonitorTime = 1000; // monitor interval in ms, 500 to 600000
    int Curr = 1;
    int Volt = 1;
    int Power = 0;
    int File = 1;     // 1: write the monitor file
    QString Folder;   // folder of the run monitor file (default: the data folder)
    int PassTime = 0; // elapsed time as seconds (0) or h:min:s (1)
    int MonStart = 1;
    int MonEnd = 1;
    int FileMem = 1;      // direct file write or memory buffer
    int MonitorGraph = 1; // 1: show the monitor graph
    int m_nCol1 = 0;      // column order of the monitor file
    int m_nCol2 = 1;
    int m_nCol3 = 2;
    int m_nCol4 = 3;
    int nMeasMode = 0; // DC, AC, DC+AC, peak max, peak min
    int bMeasTime = 0;
    double dMeasTime = 0.1;
    int Txt = 0;                         // separator: 0 TAB, 1 comma
    QString Ext = QStringLiteral("txt"); // monitor-file extension
    int bSound = 1;                      // 1: play the run sounds
};

// Protection: PC-side limits of the run dialog and the instrument-side values of
// the protection dialogs.
struct ProtectionSettings {
    double OvpSoft = 10.0;
    double OcpSoft = 1.0;
    int OvpOnSoft = 0;
    int OcpOnSoft = 0;
    double Uvp = 0.0;
    double Ucp = 0.0;
    int UvpOn = 0;
    int UcpOn = 0;
    int MonFirst = 0;
    double m_dVoltProtOver = 20.0;
    double m_dVoltProtUnd = -20.0;
    double m_dCurrProtOver = 5.0;
    double m_dCurrProtUnd = -5.0;
    double m_dVoltLimUpp = 20.0;
    double m_dVoltLimLow = -20.0;
    double m_dCurrLimUpp = 5.0;
    double m_dCurrLimLow = -5.0;
    int m_bOvpLoad = 0;
    int m_bOcpLoad = 0;
    int m_bPowerOff = 0;
    double Ovp = 20.0; // default by machine kind, see ConfigSettings::defaults
    double Ocp = 5.0;
    double UvpTiv = -20.0; // kept only when the machine kind is Tiv or Mox
    double UcpTiv = -5.0;
    int OppOn = 0;
    double LimitVolt = 10.0;
    double LimitCurr = 1.0;
    double LimitPower = 6180.0;
    int nOvp = 0;
    int PersentOvp = 5;
    double ConstOvp = 0.0;
    double DelayTime = 0.5;
    int Protect = 0;
    int ProtectStop = 0;
    double Opp = 0.0;
    double m_dOcpHard = 0.0;
    double m_dOppHard = 0.0;
    double m_dUvpHard = 0.0;
    int m_bOppLoad = 0;
    int m_bUvpOn = 0;
    int m_bCutoff = 0;
    int m_nCutoffHour = 0;
    int m_nCutoffMin = 1;
    // The AC and DC current limits of the Narm and Narw as last read or
    // written, and the Narm's behaviour at the limit (0 CC, 1 alarm).
    double NarmAcCurr = 0.0;
    double NarmDcCurr = 0.0;
    int NarmCurrProt = 0;
    double NarwAcCurr = 0.0;
    double NarwDcCurr = 0.0;
};

// The ranges the dialogs hold real settings to; the settings are read from
// the profile held to them too.
namespace limitrange {
struct Range {
    double low;
    double high;
};
// The largest values the limits of the Lom and Zok modes take (their least
// is 0), and the Zok fold-back delay's.
inline constexpr double kCurrentOrVoltage = 9999.99; // LimitCurr, LimitVolt, ConstOvp
inline constexpr double kPower = 99999.9;            // LimitPower
inline constexpr double kDelay = 60.0;               // DelayTime
// The largest value a value edit and its up-down take where the value has
// no range of its own (initial values, the load's end value, slew rate and
// hard protection); the protection values and limits that may be negative
// are held to it on either side.
inline constexpr double kMostValue = 999999999.0;
// The fast interval [ms]: finer for the Duv4w.
inline constexpr Range kInterval{0.1, 100.0};
inline constexpr Range kIntervalDuv4w{0.025, 100.0};
// The default frequency [Hz] and the measurement time [s].
inline constexpr Range kFrequency{1.0, 999.9};
inline constexpr Range kMeasTime{0.0001, 3600.0};
} // namespace limitrange

// The environment dialog: file separators, folders and confirmations.
struct EnvironmentSettings {
    int Ivx = 0;        // sequence-file separator: 1 comma, 0 TAB
    QString WaveFolder; // default: the data folder + "data/"
    QString OpenFolder; // initial folder of File Open (default: the data folder)
    QString Folders;    // folder of the continuous-sequence lists
    QString FolderMon;  // folder of the direct-control monitor file
    int bSeqMsg = 1;    // ask before writing a sequence
    int bArbMsg = 1;    // ask before writing a waveform
};

// Values set before a run.
struct InitialValueSettings {
    int bInitCurr = 0;
    double InitCurr = 0.0;
    int bInitVolt = 0;
    double InitVolt = 0.0;
    int bInitPower = 0;
    double InitPower = 150.0;
    int bInitRes = 0;
    double InitRes = 1.0;
};

// Display: decimal places, graph editing, bars and the waveform view.
struct DisplaySettings {
    int VoltPlace = 1;
    int CurrPlace = 2;
    int PowerPlace = 2;
    int ResistPlace = 1;
    int m_nResolutionTime = 1;
    int m_nResolutionValue = 1;
    int m_nOnlyStep = 0; // 1: draw every step as a step
    int ToolBar = 1;
    int StatusBar = 1;
    int bWaveView = 0; // waveform view open at the last shut-down
    int LimitNo = 1;   // written only
};

// Sequence settings of the other series, carried in their sequence-file headers.
struct SeriesSettings {
    int SeqMode = 0; // speed: 0 normal, 1 fast, 2 the third speed
    int Unit2 = 1;   // time unit of the third speed
    double SeqTime = 1.0;
    int Acs = 0;
    int bCv = 0;
    int bCc = 0;
    double CvVal = 0.0;
    double CcVal = 0.0;
    std::array<int, 8> Repeat{1, 1, 1, 1, 1, 1, 1, 1}; // "Repeat0" to "Repeat7"
    int ChainLoop = 0;
    int Memory = 0;
    double Freq = 50.0;
    int State = 0;
    double OffCurr = 0.0;
    int CurrRange = 3;  // 1 low, 2 middle, 3 high
    int nVoltRange = 2; // 1 low, 2 high
    double Slew = 0.0;
    int bSlew = 0;
    std::array<int, 5> WaveType{1, 1, 1, 1, 1};    // "WaveType0" to "WaveType4"
    std::array<int, 4> Wait{30, 1000, 1000, 1000}; // "Wait0" to "Wait3"
    int JorPower = 0;
    // The access codes that open the Narla's special mode (five decimal
    // digits each, as the instrument defines them): the first for every
    // instrument, the second for one with the polyphase option. Not shown.
    QString NarlaSpecCode1 = QStringLiteral("52170");
    QString NarlaSpecCode2 = QStringLiteral("52171");
};

struct ConfigSettings {
    InterfaceSettings iface;
    MoxModeSettings mode;
    TransferSettings transfer;
    RunSettings run;
    MonitorSettings monitor;
    ProtectionSettings protection;
    EnvironmentSettings environment;
    InitialValueSettings initial;
    DisplaySettings display;
    SeriesSettings series;

    // The defaults of a first start for a machine kind; dataFolder (ending in
    // "/") is the default of the folder keys.
    static ConfigSettings defaults(int machineKind, const QString& dataFolder);

    // Reads every key in the frame's order; a missing key keeps its default.
    void load(const Profile& profile, int machineKind, const QString& dataFolder);
    // Writes every key (ints as ints, reals in their formats, texts as texts).
    void save(Profile& profile, int machineKind) const;
    // After a change of machine kind: a setting whose default depends on the
    // kind (the operation mode, OVP and OCP) and that still holds the old
    // kind's default takes the new kind's; what the user set stays, and so
    // does the mode of a fast sequence going to the Duv3w or Duv4w (their
    // fast speed takes no CV).
    void followKindDefaults(int oldKind, int newKind);

    static const QString& section();
};

// One key of section "Config": the single table that load and save follow.
// Digits: a text of minimum to maximum decimal digits; a stored text that is
// not keeps the default.
enum class ConfigType { Int, Real, Text, Digits };

struct ConfigKey {
    QString name;
    ConfigType type;
    const char* format;      // reals: the fixed format
    const char* formatDuv4w; // reals: the format when the machine kind is Duv4w, or null
    int minimum;             // ints: the range the key's control accepts; digits: their count
    int maximum;
    int moxMaximum;  // ints: the largest value the Mox kind has (lower than maximum where it has fewer)
    bool tivMoxOnly; // read and written only for the Tiv and Mox kinds
    bool writeOnly;
    std::function<void*(ConfigSettings&)> field;
    // ints shown as the items of a list (program numbers, ranges, places,
    // the node): a stored value outside the range reads as the default, not
    // as the nearest item.
    bool outsideReadsDefault;
    // Reals: the range the dialog that edits the value holds it to, and the
    // one it has when the machine kind is Duv4w where that differs; a stored
    // value outside is held to it.
    limitrange::Range realRange{0.0, 0.0};
    limitrange::Range realRangeDuv4w{0.0, 0.0};

    int& intIn(ConfigSettings& s) const { return *static_cast<int*>(field(s)); }
    double& realIn(ConfigSettings& s) const { return *static_cast<double*>(field(s)); }
    QString& textIn(ConfigSettings& s) const { return *static_cast<QString*>(field(s)); }
    const char* formatFor(int machineKind) const;
    limitrange::Range realRangeFor(int machineKind) const;
    int maximumFor(int machineKind) const;
    bool appliesTo(int machineKind) const;
};

// Every key of section "Config" in the order the frame reads them.
const std::vector<ConfigKey>& configKeys();

} // namespace ivra
