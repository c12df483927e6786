#pragma once
// The command numbers of the menus, toolbar, accelerators and context menus:
// the one table of them. The program's documents, the string tables (a
// command's text is StringTable::commandKey(number)) and the settings of other
// windows name commands by these numbers.

namespace ivra::cmd {

// Files and the application.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608; // print without the print dialog
constexpr int FilePrintPreview = 57609;
constexpr int RecentFile1 = 57616; // to RecentFile1 + 3
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int HelpIndex = 57667;
constexpr int ContextHelp = 57669;
constexpr int HelpF1 = 57670;
constexpr int Help = 57671;

// Editing (handled by the views).
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;

// Windows.
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorz = 57651;
constexpr int WindowTileVert = 57652;

// Bars.
constexpr int ViewToolBar = 59392;
constexpr int ViewStatusBar = 59393;

// The frame's own commands.
constexpr int SavePosition = 32787;
constexpr int LastFile = 32789;
constexpr int Run = 32792;
constexpr int Interface = 32794;
constexpr int Mode = 32795;
constexpr int Transfer = 32796;
constexpr int Options = 32806; // the options dialog of the series
constexpr int Machine = 32800; // the series dialog
constexpr int MonitorSettings = 32808;
constexpr int ChainTransfer = 32836;
constexpr int InitialValues = 32839; // the Zok series: its protection dialog
constexpr int ProtectLegacy = 32842;
constexpr int Node = 32843;
constexpr int Environment = 32841;
constexpr int ArbitraryWave = 32886;
constexpr int SeqsEditOrProtect = 32890;
constexpr int SeqsRun = 32891;
constexpr int WaveView = 32907;
constexpr int WaveOptions = 32912;
constexpr int DirectControl = 32920;
constexpr int Protection = 32926;
constexpr int CommandControl = 32922;
constexpr int WaveMismatch = 32958; // also posted by the file reader

// The sheet (delete, copy, insert and undo are on the toolbar too).
constexpr int SheetCopy = 32772;
constexpr int SheetInsert = 32773;
constexpr int SheetDelete = 32774;
constexpr int SheetUndo = 32811;
constexpr int SheetSelectAll = 32812;
constexpr int SheetGroupRepeat = 32949;

// The graph view (scale and the vertical-axis line are on the toolbar too).
constexpr int GraphLineY = 32779;
constexpr int GraphRamp = 32783;
constexpr int GraphStep = 32784;
constexpr int GraphDelete = 32785;
constexpr int GraphScale = 32786;
constexpr int GraphAutoScale = 32846;
constexpr int GraphGridY = 32875;
constexpr int GraphGridX = 32876;
constexpr int GraphTimeResolution = 32937;  // to 32940: default, 0, 1, 2 decimals
constexpr int GraphValueResolution = 32941; // to 32945: default, 0, 1, 2, 3 decimals
constexpr int GraphAlwaysStep = 32947;

// Colours, shared by the graph view and the graph controls.
constexpr int ColorArea = 32771;
constexpr int ColorLine = 32776;    // the step lines
constexpr int ColorRunLine = 32777; // the line drawn while running
constexpr int ColorLineY = 32778;   // the vertical lines
constexpr int ColorAxis = 32780;
constexpr int ColorGrid = 32877;

// The sequence, waveform and converter graph controls.
constexpr int ChartLineY = 32807; // the vertical lines (the converter's markers)
constexpr int ChartGridY = 32878; // the vertical grid lines
constexpr int ChartGridX = 32879; // the horizontal grid lines
constexpr int GridCount = 32917;  // the tick-count dialog, every graph control
constexpr int ConvStartColor = 32909;
constexpr int ConvEndColor = 32911;

// The monitor graph control.
constexpr int MonitorAxisCurrent = 32851;
constexpr int MonitorAxisVoltage = 32852;
constexpr int MonitorAxisPower = 32853;
constexpr int MonitorShowCurrent = 32864;
constexpr int MonitorShowVoltage = 32865;
constexpr int MonitorShowPower = 32866;
constexpr int MonitorColorCurrent = 32868;
constexpr int MonitorColorVoltage = 32869;
constexpr int MonitorColorPower = 32870;
constexpr int MonitorScale = 32871;
constexpr int MonitorGridY = 32880; // the vertical grid lines
constexpr int MonitorGridX = 32881; // the horizontal grid lines
constexpr int MonitorUnitSeconds = 32913;
constexpr int MonitorUnitHms = 32914;
constexpr int MonitorMaxCount = 32924;

// The image view.
constexpr int ImageLineColor = 32959;
constexpr int ImageZoom100 = 32960;
constexpr int ImageZoom75 = 32961;
constexpr int ImageZoom50 = 32962;
constexpr int ImageZoom25 = 32963;
constexpr int ImageMagnification = 32966;

} // namespace ivra::cmd
