/*
 * Maps the sheet's displayed columns 1..kColumnCount to document cells for the Mox layout. For
 * that layout it also gives each column's header, visibility, texts, editor and accepted edits,
 * and hands every other layout to the other* functions. fillRowTexts turns a row's cells into
 * display texts, filling blank AC cells with defaults. editorFor and acceptEdit then read those
 * texts and cells to decide what a click may edit and what a typed value becomes. comboCellText
 * reverses the combo displays, giving the cell value a chosen item stands for.
 */
#include "views/SheetColumns.h"

#include "document/StepBounds.h"
#include "document/WaveNames.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "views/SheetKinds.h"
#include "views/SheetTexts.h"

namespace ivra::views::sheet {

namespace {

const QString kDash = QStringLiteral("-");

// Indexed by displayed column, with entry 0 unused (-1). For example, column 5 reads cell 6,
// column 7 reads cell 12 and column 14 reads cell 19.
constexpr std::array<int, 19> kDocColumn = {-1, 0, 1, 2, 3, 6, 7, 12, 8, 13, 10, 14, 15, 4, 19, 5, 16, 17, 18};

QString ampUnit(const ViewSettings& s)
{
    // Mode 0 gets the voltage form; every other mode gets the current form.
    return s.mode == 0 ? QStringLiteral("[Vpp]") : QStringLiteral("[App]");
}

} // namespace

const SheetWords& sheetWords()
{
    // Made again when the texts change language; a sheet fill reads them per row.
    static SheetWords words;
    static int generation = -1;
    // The counter starts at -1, so the first call builds the words. The returned reference points
    // at the static, so a caller keeping it sees the new words after the next rebuild.
    if (generation != StringTable::generation()) {
        generation = StringTable::generation();
        words = {str(189), str(190), str(372), str(373)};
    }
    return words;
}

int docColumn(int c)
{
    // Columns below 1 or above kColumnCount give -1, the same as the unused entry 0.
    return c >= 1 && c <= kColumnCount ? kDocColumn[static_cast<size_t>(c)] : -1;
}

int docColumn(int c, const ViewSettings& s)
{
    return moxLayout(s) ? docColumn(c) : otherDocColumn(c, s);
}

QString timeUnitText(int unit)
{
    // Any unit outside 0..3 gives an empty text.
    switch (unit) {
    case 0:
        return str(196); // "[ms]"
    case 1:
        return str(199); // "[s]"
    case 2:
        return str(197); // "[min]"
    case 3:
        return str(198); // "[h]"
    default:
        return QString();
    }
}

// The header texts come from the string table, so that they are English with IvraOpt.
QString header(int c, const ViewSettings& s)
{
    if (!moxLayout(s)) {
        return otherHeader(c, s);
    }
    // Any non-zero sequence mode labels time columns in unit 0.
    const QString unit = timeUnitText(s.seqMode != 0 ? 0 : s.unit);
    switch (c) {
    case 1:
        return join(str(195), unit); // "時間"
    case 2:
        switch (s.mode) {
        case 0:
            return join(str(180), str(191)); // "電圧" "[V]"
        case 1:
            return join(str(181), str(192)); // "電流" "[A]"
        case 2:
            return join(str(183), str(193)); // "電力" "[W]"
        case 3:
            return join(str(182), str(194)); // "抵抗" "[Ω]"
        default:
            return QString();
        }
    case 3:
        return join(str(200), unit); // "間隔"
    case 4:
        return str(184); // "遷移"
    case 5:
        return str(186); // "トリガ"
    case 6:
        return str(185); // "出力"
    case 7:
        return str(176); // "ポーズ"
    case 8:
        // "開始" "[V](" or "[A](" "ランプ" ")"
        return join(join(join(str(177), s.mode == 0 ? QStringLiteral("[V](") : QStringLiteral("[A](")), str(190)),
                    QStringLiteral(")"));
    case 9:
        return QStringLiteral("AC");
    case 10:
        return str(264); // "波形"
    case 11:
        // The first word depends on whether the end column 12 is also shown (bAmp). Column 13 does
        // the same with bFreq for column 14.
        return join(s.bAmp ? str(177) : str(179), ampUnit(s)); // "開始" or "振幅"
    case 12:
        return join(str(178), ampUnit(s)); // "終了"
    case 13:
        return join(s.bFreq ? str(177) : str(187), QStringLiteral("[Hz]")); // "開始" or "周波数"
    case 14:
        return join(str(178), QStringLiteral("[Hz]"));
    case 15:
        return join(QStringLiteral("f-"), str(369)); // "スイープ"
    case 16:
        return join(str(370), QStringLiteral("[deg]")); // "位相"
    case 17:
        return join(str(371), QStringLiteral("[%]")); // "デューティ"
    case 18:
        return str(149); // "プログラム"
    default:
        return QString();
    }
}

bool columnShown(int c, const ViewSettings& s)
{
    if (!moxLayout(s)) {
        return otherColumnShown(c, s);
    }
    // Columns 1..4 are always shown. Columns 9..17 all need bAc in addition to their own flag, so
    // turning AC off hides them together.
    switch (c) {
    case 1:
    case 2:
    case 3:
    case 4:
        return true;
    case 5:
        return s.bTrig;
    case 6:
        return s.bOut;
    case 7:
        return s.bPause;
    case 8:
        return s.bRamp;
    case 9:
    case 10:
    case 11:
    case 13:
        return s.bAc;
    case 12:
        return s.bAc && s.bAmp;
    case 14:
    case 15:
        return s.bAc && s.bFreq;
    case 16:
        return s.bAc && s.bPhase;
    case 17:
        return s.bAc && s.bDuty;
    case 18:
        return s.bGroup;
    default:
        return false;
    }
}

const QStringList& waveNames()
{
    return WaveNames::MoxWaveNames();
}

QString waveName(int number)
{
    // Negative or too large numbers give an empty text instead of indexing outside the list.
    return number >= 0 && number < waveNames().size() ? waveNames().at(number) : QString();
}

const char* cumulativeFormat(const ViewSettings& s)
{
    // Seconds in sequence mode 0 get four decimals except on a Lom; a Duv4w in sequence mode 1
    // gets three; every other case gets one.
    if (s.seqMode == 0 && s.unit == 1 && s.machineKind != KindLom)
        return "%.4f";
    if (s.seqMode == 1 && s.machineKind == KindDuv4w)
        return "%.3f";
    return "%.1f";
}

int waveNumber(QStringView cell)
{
    return num::toInt(cell);
}

std::array<QString, 19> fillSheetTexts(const RowCells& doc)
{
    std::array<QString, 19> t;
    // Adapts the array form. The first lambda reads a document cell by index, and the second
    // returns the display slot to fill.
    fillSheetTexts([&doc](int k) -> const QString& { return doc[static_cast<size_t>(k)]; },
                   [&t](int c) -> QString& { return t[static_cast<size_t>(c)]; });
    return t;
}

// t is both input and output. A flag cell that is neither "0" nor "1" shows seven blanks for some
// columns, but leaves the pause, ramp start and AC texts as they were. Returns true when any blank
// AC cell was filled in doc, which tells the caller that the document changed.
bool fillRowTexts(RowCells& doc, std::array<QString, 19>& t)
{
    const auto onOff = [](const QString& v) {
        return v == QLatin1String("0") ? kOff : v == QLatin1String("1") ? kOn : kSevenBlanks;
    };
    t[1] = doc[0];
    t[2] = doc[1];
    t[3] = doc[2];
    t[4] = doc[3] == QLatin1String("0")   ? sheetWords().step
           : doc[3] == QLatin1String("1") ? sheetWords().ramp
                                          : kSevenBlanks;
    t[5] = onOff(doc[6]);
    t[6] = onOff(doc[7]);
    if (doc[12] == QLatin1String("1"))
        t[7] = kOn;
    else if (doc[12] == QLatin1String("0"))
        t[7] = kOff;
    // The ramp start shows its cell only on a ramp row; a step row shows a dash.
    if (doc[3] == QLatin1String("1"))
        t[8] = doc[8];
    else if (doc[3] == QLatin1String("0"))
        t[8] = kDash;

    bool completed = false;
    // Only AC rows complete blank cells, so an AC-off row keeps its cells empty in doc while it
    // shows dashes.
    if (doc[13] == QLatin1String("1")) {
        const auto complete = [&](int col, const char* text) {
            if (doc[static_cast<size_t>(col)].isEmpty()) {
                doc[static_cast<size_t>(col)] = QString::fromLatin1(text);
                completed = true;
            }
        };
        complete(10, "0");
        complete(14, "0.00");
        complete(15, "0.00");
        complete(4, "50.00");
        complete(19, "50.00");
        complete(5, "0");
        complete(16, "0");
        complete(17, "50.0");
        t[9] = kOn;
        t[10] = waveName(num::toInt(doc[10]));
        t[11] = doc[14];
        t[12] = doc[15];
        t[13] = doc[4];
        t[14] = doc[19];
        t[15] = doc[5] == QLatin1String("1") ? sheetWords().log : sheetWords().linear;
        t[16] = doc[16];
        // The duty column shows a value only for wave "2", compared as text; other waves show a
        // dash.
        t[17] = doc[10] == QLatin1String("2") ? doc[17] : kDash;
    } else if (doc[13] == QLatin1String("0")) {
        t[9] = kOff;
        for (int c = 10; c <= 17; ++c)
            t[static_cast<size_t>(c)] = kDash;
    }
    t[18] = doc[18];
    return completed;
}

EditorSpec editorFor(int r, int c, int stepCount, const std::array<QString, 19>& shown, const RowCells& doc,
                     const ViewSettings& s)
{
    if (!moxLayout(s)) {
        return otherEditorFor(r, c, stepCount, shown, doc, s);
    }
    // A returned spec that is left untouched means the cell gets no editor.
    EditorSpec e;
    // Row r may be one past stepCount, so the next new step can be typed, but never past
    // kRowCount. Column 1 is never editable.
    if (c < 2 || c > kColumnCount || r < 1 || r > stepCount + 1 || r > kRowCount)
        return e;
    // In sequence mode 1 only the value column 2 and the trigger column 5 can be edited.
    if (s.seqMode == 1 && c != 2 && c != 5)
        return e;
    // The AC detail columns follow the displayed AC text from fillRowTexts, not the cell itself.
    if (c >= 10 && c <= 17 && shown[9] != kOn)
        return e;
    switch (c) {
    case 2:
    case 3:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 18:
        e.kind = EditorKind::Edit;
        break;
    case 8:
        // The ramp start is editable only while the row shows the ramp word.
        if (shown[4] == sheetWords().ramp)
            e.kind = EditorKind::Edit;
        break;
    case 17:
        if (num::toInt(doc[10]) == 2)
            e.kind = EditorKind::Edit;
        break;
    case 4:
        e.kind = EditorKind::Combo;
        e.items = {sheetWords().step, sheetWords().ramp};
        e.current = shown[4] == sheetWords().ramp ? 1 : 0;
        break;
    case 5:
    case 6:
    case 7:
    case 9:
        e.kind = EditorKind::Combo;
        e.items = {kOff, kOn};
        e.current = shown[static_cast<size_t>(c)] == kOff ? 0 : 1;
        break;
    case 10: {
        e.kind = EditorKind::Combo;
        e.items = waveNames();
        const int n = num::toInt(doc[10]);
        // An empty display text or a wave number outside the list preselects item 0.
        e.current = shown[10].isEmpty() || n < 0 || n >= waveNames().size() ? 0 : n;
        break;
    }
    case 15:
        e.kind = EditorKind::Combo;
        e.items = {sheetWords().linear, sheetWords().log};
        e.current = shown[15] == sheetWords().linear ? 0 : 1;
        break;
    default:
        break;
    }
    return e;
}

namespace {

struct TimeBounds {
    double low;
    double high;
    const char* fmt;
};

TimeBounds timeBounds(const ViewSettings& s)
{
    const StepBounds::Range r = StepBounds::interval(s.unit);
    // The interval bounds come from StepBounds by unit alone; four decimals apply only to seconds
    // in sequence mode 0.
    return {r.low, r.high, s.unit == 1 && s.seqMode == 0 ? "%.4f" : "%.1f"};
}

} // namespace

// Returns the normalised cell text for an accepted value, or nullopt to reject it. An empty text
// always fails, because it is tested before conversion.
std::optional<QString> acceptEdit(int c, const QString& typed, const QString& previousText, const ViewSettings& s)
{
    if (!moxLayout(s)) {
        return otherAcceptEdit(c, typed, previousText, s);
    }
    const QString& t = typed;
    const auto inRange = [&](double lo, double hi) {
        if (t.isEmpty())
            return false;
        const double v = num::toDouble(t);
        return v >= lo && v <= hi;
    };
    const auto inBounds = [&](const StepBounds::Range& r) { return inRange(r.low, r.high); };
    switch (c) {
    case 2:
        if (!inBounds(StepBounds::Value))
            return std::nullopt;
        // Mode 3 keeps four decimals and other modes three, so 1.23456 in mode 0 becomes "1.235".
        return num::format(s.mode == 3 ? "%.4f" : "%.3f", {num::toDouble(t)});
    case 3: {
        // Retyping the unchanged interval text is rejected, so nothing is written.
        if (t == previousText)
            return std::nullopt;
        const TimeBounds b = timeBounds(s);
        if (!inRange(b.low, b.high))
            return std::nullopt;
        return num::format(b.fmt, {num::toDouble(t)});
    }
    case 8:
        if (!inBounds(StepBounds::Value))
            return std::nullopt;
        return num::sprintf("%.3f", num::toDouble(t));
    case 11:
    case 12:
    case 13:
    case 14:
        if (!inBounds(StepBounds::Value))
            return std::nullopt;
        return num::sprintf("%.2f", num::toDouble(t));
    case 16: {
        if (t.isEmpty())
            return std::nullopt;
        // Phase and program take whole numbers: the range test uses the integer that toInt reads,
        // and %d writes that integer back.
        const int v = num::toInt(t);
        if (!StepBounds::Phase.contains(v))
            return std::nullopt;
        return num::sprintf("%d", v);
    }
    case 17:
        if (!inBounds(StepBounds::Duty))
            return std::nullopt;
        return num::sprintf("%.1f", num::toDouble(t));
    case 18: {
        if (t.isEmpty())
            return std::nullopt;
        const int v = num::toInt(t);
        if (!StepBounds::Program.contains(v))
            return std::nullopt;
        return num::sprintf("%d", v);
    }
    default:
        return std::nullopt;
    }
}

QString comboCellText(int c, const QString& choice, const ViewSettings& s)
{
    return moxLayout(s) ? comboCellText(c, choice) : otherComboCellText(c, choice);
}

// On columns 5, 6 and 9, any text but the off word means "1". Column 7 needs the exact on word, so
// an unknown choice turns pause off but trigger and output on.
QString comboCellText(int c, const QString& choice)
{
    switch (c) {
    case 4:
        return choice == sheetWords().step ? QStringLiteral("0") : QStringLiteral("1");
    case 5:
    case 6:
    case 9:
        return choice == kOff ? QStringLiteral("0") : QStringLiteral("1");
    case 7:
        return choice == kOn ? QStringLiteral("1") : QStringLiteral("0");
    case 10: {
        const int i = static_cast<int>(waveNames().indexOf(choice));
        // A wave name not in the list stores wave 0.
        return num::sprintf("%d", i < 0 ? 0 : i);
    }
    case 15:
        return choice == sheetWords().log ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

} // namespace ivra::views::sheet
