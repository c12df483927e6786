/*
 * Maps the ten sheet columns of every kind but the Mox onto the kind's document columns, and gives
 * each column its header, whether it shows, its display text, its editor and what an edit writes
 * back. otherTexts turns a document row into texts indexed by sheet column. otherEditorFor reads
 * those shown texts to pick an editor and its current item. otherAcceptEdit checks and formats a
 * typed number, and otherComboCellText turns a combo choice back into the stored "0", "1" or name.
 * newStepDefaults gives the (document column, text) pairs a new step gets, for the Mox as well.
 */
#include "views/SheetKinds.h"

#include "document/StepBounds.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "views/GraphTexts.h"
#include "views/SheetTexts.h"

namespace ivra::views::sheet {

namespace {

// True for the two kinds whose columns 7 and 8 hold a second value with a limit header instead of
// a frequency.
bool sovOrKev(const ViewSettings& s)
{
    return s.machineKind == KindSov || s.machineKind == KindKev;
}

// The same settings read as the Mox's: the headers every kind shares.
ViewSettings asMox(ViewSettings s)
{
    // Only the kind changes, so header() yields the Mox's text for the same mode and unit.
    s.machineKind = KindMox;
    return s;
}

// The value of a limit in mode 1 (CC) is a voltage, otherwise a current.
QString limitHeader(const ViewSettings& s)
{
    return s.mode == 1 ? join(str(180), str(191)) : join(str(181), str(192)); // "電圧[V]" or "電流[A]"
}

} // namespace

int otherDocColumn(int c, const ViewSettings& s)
{
    // Indexed by sheet column; entry 0 is unused. For example, sheet column 5 reads document
    // column 6, and sheet column 7 reads document column 4.
    static constexpr std::array<int, 11> kDoc = {-1, 0, 1, 2, 3, 6, 7, 4, 5, 8, 10};
    if (c < 1 || c > 10) {
        return -1;
    }
    // For Zok, sheet column 4 is the limit in document column 8 and column 5 is the OVP in
    // document column 6, the same cells otherTexts reads and newStepDefaults writes.
    if (s.machineKind == KindZok && (c == 4 || c == 5)) {
        return c == 4 ? 8 : 6;
    }
    return kDoc[static_cast<size_t>(c)];
}

QString otherHeader(int c, const ViewSettings& s)
{
    const bool zok = s.machineKind == KindZok;
    switch (c) {
    case 2:
        if (s.machineKind == KindNarla) {
            return join(str(s.mode == 1 ? 263 : 262), str(191)); // "DC[V]" or "AC[V]"
        }
        // Every kind but Narla uses the Mox's value header.
        return header(2, asMox(s));
    case 4:
        return zok ? limitHeader(s) : str(184); // "遷移"
    case 5:
        if (zok) {
            return QStringLiteral("OVP[V]");
        }
        return str(s.machineKind == KindLom ? 185 : 186); // "出力" or "トリガ"
    case 6:
        return str(s.machineKind == KindDuv3w || s.machineKind == KindDuv4w ? 265 : 185); // "ロード" or "出力"
    case 7:
        return sovOrKev(s) ? limitHeader(s) : str(187); // "周波数"
    case 8:
        if (sovOrKev(s)) {
            return join(str(184), str(s.mode == 1 ? 261 : 260)); // "遷移(V)" or "遷移(A)"
        }
        return join(str(184), str(188)); // "遷移(f)"
    case 9:
        return join(str(263), str(191)); // "DC[V]"
    case 10:
        return str(264); // "波形"
    case 1:
    case 3:
        return header(c, asMox(s));
    // A column outside 1..10 gets an empty header.
    default:
        return QString();
    }
}

bool otherColumnShown(int c, const ViewSettings& s)
{
    if (c < 1 || c > 10) {
        return false;
    }
    // Zok and Lom show columns 1 to 5. Narla shows 7, 8 and 10 in every mode but 1, and 9 only in
    // mode 2. Sov and Kev show 7 and 8 only in normal sequence mode with the current mode's
    // per-step flag set, so a Sov in mode 0 with bCv off shows columns 1 to 6.
    switch (s.machineKind) {
    case KindZok:
    case KindLom:
        return c <= 5;
    case KindNarla:
        return c <= 6 || ((c == 7 || c == 8 || c == 10) && s.mode != 1) || (c == 9 && s.mode == 2);
    case KindSov:
    case KindKev:
        return c <= 6 || ((c == 7 || c == 8) && s.seqMode == 0 && ((s.mode == 0 && s.bCv) || (s.mode == 1 && s.bCc)));
    default:
        return c <= 6;
    }
}

std::array<QString, 19> otherTexts(const RowCells& doc, const ViewSettings& s, bool refill)
{
    const auto cell = [&doc](int k) -> const QString& { return doc[static_cast<size_t>(k)]; };
    // "0" and "1" as the two choices; anything else as the whole-sheet fill
    // reads it (toward `other`) or, in a refill, seven blanks.
    const auto choice = [&](int k, const QString& zero, const QString& one, const QString& other) {
        if (cell(k) == u"0") {
            return zero;
        }
        if (cell(k) == u"1") {
            return one;
        }
        return refill ? kSevenBlanks : other;
    };
    // Indexed by sheet column; entries 0 and 11 to 18 stay empty, and 9 and 10 are filled only for
    // Narla.
    std::array<QString, 19> t;
    t[1] = cell(0);
    t[2] = cell(1);
    t[3] = cell(2);
    if (s.machineKind == KindZok) {
        // Zok shows the raw numbers: the limit from document 8 and the OVP from document 6.
        t[4] = cell(8);
        t[5] = cell(6);
    } else {
        t[4] = choice(3, sheetWords().step, sheetWords().ramp, sheetWords().ramp);
        t[5] = choice(6, kOff, kOn, kOff);
    }
    // An unknown output flag reads as on in a whole-sheet fill, while an unknown trigger flag
    // reads as off.
    t[6] = choice(7, kOff, kOn, kOn);
    // Columns 7 and 8 get texts for every kind, even where otherColumnShown hides them.
    t[7] = cell(4);
    t[8] = choice(5, sheetWords().step, sheetWords().ramp, sheetWords().ramp);
    if (s.machineKind == KindNarla) {
        t[9] = cell(8);
        t[10] = cell(10);
    }
    return t;
}

EditorSpec otherEditorFor(int r, int c, int stepCount, const std::array<QString, 19>& shown, const RowCells& doc,
                          const ViewSettings& s)
{
    EditorSpec e;
    const int kind = s.machineKind;
    // The widest column any editor opens: Zok 5, Sov, Kev and Narla 10, all others 6.
    const int lastColumn = kind == KindZok ? 5 : kind == KindSov || kind == KindKev || kind == KindNarla ? 10 : 6;
    // Row stepCount + 1 is the entry row after the last step, so with 3 steps rows 1 to 4 edit.
    // Column 1 never edits.
    if (c < 2 || c > lastColumn || r < 1 || r > stepCount + 1 || r > graph::stepLimit(s) || !otherColumnShown(c, s)) {
        return e;
    }
    // Fast mode edits only columns 2 and 5. Narla in mode 1 has no transition editor in column 4.
    if ((s.seqMode == 1 && c != 2 && c != 5) || (kind == KindNarla && s.mode == 1 && c == 4)) {
        return e;
    }
    if (kind == KindZok) {
        e.kind = EditorKind::Edit;
        return e;
    }
    switch (c) {
    case 4:
    case 8:
        e.kind = EditorKind::Combo;
        e.items = {sheetWords().step, sheetWords().ramp};
        // Only the ramp word selects item 1; the step word and seven blanks select item 0.
        e.current = shown[static_cast<size_t>(c)] == sheetWords().ramp ? 1 : 0;
        break;
    case 5:
    case 6:
        e.kind = EditorKind::Combo;
        e.items = {kOff, kOn};
        // Any text but off selects on, seven blanks included.
        e.current = shown[static_cast<size_t>(c)] == kOff ? 0 : 1;
        break;
    case 10:
        e.kind = EditorKind::Combo;
        e.items = s.waveNames;
        // A name missing from waveNames gives indexOf -1, which clamps to the first item.
        e.current = std::max(0, static_cast<int>(s.waveNames.indexOf(doc[10])));
        break;
    default:
        e.kind = EditorKind::Edit;
        break;
    }
    return e;
}

std::optional<QString> otherAcceptEdit(int c, const QString& typed, const QString& previousText, const ViewSettings& s)
{
    const auto inBounds = [&typed](const StepBounds::Range& r) {
        return !typed.isEmpty() && r.contains(num::toDouble(typed));
    };
    const auto fixed = [&typed](const char* format) { return num::format(format, {num::toDouble(typed)}); };
    const bool zok = s.machineKind == KindZok;
    switch (c) {
    case 2:
        if (!inBounds(StepBounds::Value)) {
            return std::nullopt;
        }
        // Zok values keep three decimals; other kinds use the format the document gives the kind's
        // value.
        return fixed(zok ? "%.3f" : valueFormatOf(s));
    case 3: {
        // An unchanged step time returns nullopt like an out-of-range one, so nothing is written.
        if (typed == previousText || !inBounds(StepBounds::interval(s.machineKind, s.unit))) {
            return std::nullopt;
        }
        if (zok) {
            // A Zok in normal mode with seconds keeps four decimals ("2" becomes "2.0000"); any
            // other unit or fast mode keeps one.
            return fixed(s.seqMode == 0 && s.unit == 1 ? "%.4f" : "%.1f");
        }
        return intervalTextOf(num::toDouble(typed), s);
    }
    case 4:
    case 5:
    case 9:
        if (!inBounds(StepBounds::Value)) {
            return std::nullopt;
        }
        return fixed("%.3f");
    case 7:
        if (sovOrKev(s)) {
            return inBounds(StepBounds::Value) ? std::optional<QString>(fixed("%.3f")) : std::nullopt;
        }
        return inBounds(StepBounds::Frequency) ? std::optional<QString>(fixed("%.2f")) : std::nullopt;
    // Combo columns and column 1 take no typed text; a choice is written through
    // otherComboCellText instead.
    default:
        return std::nullopt;
    }
}

QString otherComboCellText(int c, const QString& choice)
{
    switch (c) {
    case 4:
    case 8:
        // Any choice but the step word stores "1".
        return choice == sheetWords().step ? QStringLiteral("0") : QStringLiteral("1");
    case 5:
    case 6:
        return choice == kOff ? QStringLiteral("0") : QStringLiteral("1");
    case 10:
        return choice; // a Narla step keeps its waveform's name
    default:
        return QString();
    }
}

std::vector<std::pair<int, QString>> newStepDefaults(const RowCells& row, const RowCells* previous,
                                                     const ViewSettings& s)
{
    std::vector<std::pair<int, QString>> d;
    const auto cell = [&row](int k) -> const QString& { return row[static_cast<size_t>(k)]; };
    if (s.machineKind == KindZok) {
        // The OVP: fixed, or a percentage of the voltage limit (CC) or of the value (CV).
        const double ovp = s.nOvp != 0   ? s.constOvp
                           : s.mode == 1 ? (s.persentOvp + 100) * s.limitVolt / 100.0
                                         : num::toDouble(cell(1)) * (s.persentOvp + 100) / 100.0;
        // With persentOvp 5 in mode 0 and a value of "10", the OVP is 10 × 105 / 100 = 10.5,
        // written "10.500". In mode 1 it comes from limitVolt instead.
        d.emplace_back(6, num::fixed(ovp, 3));
        // The limit and a step transition are set only when document column 3 is still empty.
        if (cell(3).isEmpty()) {
            d.emplace_back(8, num::fixed(s.mode == 1 ? s.limitVolt : s.limitCurr, 3));
            d.emplace_back(3, QStringLiteral("0"));
        }
        return d;
    }
    // Document column 6 starts at "1" for Lom and "0" for every other kind; column 7 starts at
    // "1".
    d.emplace_back(6, s.machineKind == KindLom ? QStringLiteral("1") : QStringLiteral("0"));
    d.emplace_back(7, QStringLiteral("1"));
    // A Mox step takes document 8 from the previous row's column 1 and keeps its column 18; the
    // first row gets "0.000" and "1".
    if (moxLayout(s)) {
        d.emplace_back(12, QStringLiteral("0"));
        d.emplace_back(8, previous ? (*previous)[1] : QStringLiteral("0.000"));
        d.emplace_back(13, QStringLiteral("0"));
        d.emplace_back(18, previous ? (*previous)[18] : QStringLiteral("1"));
        return d;
    }
    d.emplace_back(8, num::fixed(s.offCurr, 3));
    // Sov and Kev take the CC value in any mode but 0 and the CV value in mode 0; the other kinds
    // take the frequency with two decimals.
    d.emplace_back(4, sovOrKev(s) ? num::fixed(s.mode != 0 ? s.ccVal : s.cvVal, 3) : num::fixed(s.freq, 2));
    d.emplace_back(5, num::sprintf("%d", s.state));
    return d;
}

} // namespace ivra::views::sheet
