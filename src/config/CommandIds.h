#pragma once
// The command numbers of the menus, toolbar and accelerators. The program's
// documents and the settings of other windows name commands by these numbers.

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
constexpr int Run = 32792;
constexpr int Interface = 32794;
constexpr int Mode = 32795;
constexpr int Transfer = 32796;
constexpr int MonitorSettings = 32808;
constexpr int SavePosition = 32787;
constexpr int LastFile = 32789;
constexpr int Environment = 32841;
constexpr int ArbitraryWave = 32886;
constexpr int SeqsEditOrProtect = 32890;
constexpr int SeqsRun = 32891;
constexpr int WaveView = 32907;
constexpr int WaveOptions = 32912;
constexpr int DirectControl = 32920;
constexpr int CommandControl = 32922;
constexpr int WaveMismatch = 32958;
constexpr int GraphAutoScale = 32846;

// View commands on the toolbar: the graph's scale and vertical-axis line, the
// sheet's delete, copy, insert and undo.
constexpr int ToolbarView1 = 32786; // graph: scale
constexpr int ToolbarView2 = 32779; // graph: vertical axis line
constexpr int ToolbarView3 = 32774; // sheet: delete
constexpr int ToolbarView4 = 32772; // sheet: copy
constexpr int ToolbarView5 = 32773; // sheet: insert
constexpr int ToolbarView6 = 32811; // sheet: undo
constexpr int SheetSelectAll = 32812;

} // namespace ivra::cmd
