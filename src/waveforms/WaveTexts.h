#pragma once
// Numbers of the texts the waveform tools show. The program's own messages keep
// their text numbers; texts of the waveform tools that have no number of their
// own are keyed under the editor's dialog (218) from 9001 on.

#include "platform/StringTable.h"

namespace ivra::wavetext {

// Messages shared by the waveform files, the shapes and the editor.
inline constexpr int FactoryWave = 169;      // "デフォルト波形"
inline constexpr int MarkFactory = 174;      // "× デフォルト波形"
inline constexpr int MarkUnknown = 175;      // "× 不明な波形"
inline constexpr int ReadFailed = 301;       // "ファイルの読み込みに失敗しました。"
inline constexpr int CannotCreate = 304;     // the file could not be created
inline constexpr int CannotOpen = 305;       // the file does not exist
inline constexpr int Field1Invalid = 306;    // "行目の1番目のデータが不正です。"
inline constexpr int Field2Invalid = 307;    // "... 2番目 ..."
inline constexpr int Field3Invalid = 308;    // "... 3番目 ..."
inline constexpr int Field4Invalid = 313;    // "... 4番目 ..."
inline constexpr int SampleInvalid = 316;    // "番目の任意波形データは、不正です。"
inline constexpr int DegreeHeading = 320;    // "次数"
inline constexpr int AmplitudeHeading = 323; // "含有率[%]"
inline constexpr int PhaseHeading = 325;     // "位相[deg]"
inline constexpr int DeleteRow = 326;        // "%d行目を削除しますか？"
inline constexpr int DeleteRows = 327;       // "%d行目から%d行目まで削除しますか？"
inline constexpr int DutyTooLarge = 341;     // "99.9以下を指定してください。"
inline constexpr int NoData = 342;           // "データがありません。"
inline constexpr int DutyTooSmall = 345;     // "0.1以上を指定してください。"
inline constexpr int DutySumOver100 = 350;   // the trapezoid's shares exceed 100
inline constexpr int PercentHeading = 366;   // "振幅[%]"
inline constexpr int NameNotAFileName = 398; // the name holds characters a file name cannot have
inline constexpr int SlotWriteQuestion = 395; // "任意波形%dに、波形データを書き込みます。よろしいですか？"
inline constexpr int SlotWritten = 396;       // "任意波形を書き込みました。"
inline constexpr int SlotReadQuestion = 397;  // "任意波形%dを読み込みます。よろしいですか？"
inline constexpr int EnterName = 399;         // "波形名称を入力してください。"
inline constexpr int DataHeading = 407;       // "データ"
inline constexpr int EditorCaption = 408;     // "任意波形"
inline constexpr int WaveFileFilter = 410;    // "任意波形ファイル (*.arb)|*.arb|..."
inline constexpr int ResetQuestion = 412;     // "画面は、初期化されますがよろしいですか?"
inline constexpr int TextFileFilter = 413;    // "テキストファイル (*.txt;*.csv)|*.txt;*.csv|..."
inline constexpr int SaveFileFirst = 419;     // "ファイルを保存してください。"
inline constexpr int UnknownWave = 421;       // "不明な波形"
inline constexpr int KeepOneRow = 422;        // "すべてのステップは、削除できません。"
inline constexpr int SynthesisTooSmall = 423; // the sum's largest amplitude is too small
inline constexpr int ConvertQuestion = 424; // "開始位置%d、終了位置%d の %dデータを、1024データに変換します。"
inline constexpr int ConverterCaption = 425; // "テキストデータの変換"
inline constexpr int ConvertedWave = 426;    // "変換後の波形"
inline constexpr int TooManyValues = 427;    // "読み込んだデータは、10001データ以上あります。"
inline constexpr int TooFewValues = 428;     // "読み込んだデータは、少なすぎます。"
inline constexpr int XMinNotBelowMax = 429;  // the converter's range checks, 429 to 435
inline constexpr int XMaxBeyondData = 430;
inline constexpr int YMinNotBelowMax = 431;
inline constexpr int YMinNotNegative = 432;
inline constexpr int YMaxNotPositive = 433;
inline constexpr int StartNotBeforeEnd = 434;
inline constexpr int EndBeyondData = 435;
inline constexpr int NotInWaveFolder = 459; // "%s ファイルは、任意波形の保存フォルダに存在していません。"
inline constexpr int Matched = 460;    // " 機器と一致"
inline constexpr int NotMatched = 461; // " 機器と不一致"
inline constexpr int ResetSlotsQuestion = 462; // "すべての波形名称をデフォルト波形に戻します。よろしいですか？"
inline constexpr int CheckTimeFormat = 463;     // "%y/%m/%d %H:%M:%S"
inline constexpr int DataInvalid = 604;         // "データが、不正です。"
inline constexpr int SaveChangesQuestion = 605; // "変更を保存しますか?"
inline constexpr int ListWriteQuestion = 618;   // "波形データを書き込みます。よろしいですか？"

// Texts without a number of their own.
inline constexpr int NameHasComma = StringTable::dialogKey(218, 9101);
inline constexpr int NameHasTabOrBreak = StringTable::dialogKey(218, 9102);
inline constexpr int NameNotStorable = StringTable::dialogKey(218, 9103);
inline constexpr int CopyCreateError = StringTable::dialogKey(218, 9105); // "mox file create error."
// The converter's own messages.
inline constexpr int NoSecondColumn = StringTable::dialogKey(179, 9001); // "2列目がありません。"
inline constexpr int NoColumn = StringTable::dialogKey(179, 9002);       // "%d列目がありません。"
inline constexpr int WorkFileFailed = StringTable::dialogKey(179, 9003); // "一時ファイルの作成に失敗しました。"
inline constexpr int StartBelowZero = StringTable::dialogKey(179, 9004);

} // namespace ivra::wavetext
