#pragma once
// The sheet of every machine kind but the Mox: sheet columns 1 to 10 over the
// kind's document columns, their headers, which of them show, the texts of a
// row, the editors and what a typed text or a choice writes. The functions of
// SheetColumns hand these kinds to the ones here; what a new step gets where
// its cells are empty is here for every kind.
//
//   sheet column   1     2      3     4      5        6        7     8      9    10
//   document       0     1      2     3      6        7        4     5      8    10
//   shows          time  value  step  trans  trigger  output   freq  trans  DC   wave
//   Sov, Kev                                                   second value
//                                                              and its trans
//   Lom                                      output   (hidden)
//   Duv3w, Duv4w                                      load
//   Narla                                                      frequency and its
//                                                              trans, DC, wave
//   Zok                               limit  OVP      (6 to 10 hidden)
//                                     (doc 8)

#include "views/SheetColumns.h"

#include <utility>
#include <vector>

namespace ivra::views::sheet {

inline bool moxLayout(const ViewSettings& s)
{
    return s.machineKind == KindMox;
}

// The document column of sheet column c (1..10), -1 for another c.
int otherDocColumn(int c, const ViewSettings& s);
QString otherHeader(int c, const ViewSettings& s);
bool otherColumnShown(int c, const ViewSettings& s);

// The display texts of a row: a whole-sheet fill (a flag that is neither "0"
// nor "1" reads as its other choice), or a row refill (refill: such a flag
// shows seven blanks).
std::array<QString, 19> otherTexts(const RowCells& doc, const ViewSettings& s, bool refill);

EditorSpec otherEditorFor(int r, int c, int stepCount, const std::array<QString, 19>& shown, const RowCells& doc,
                          const ViewSettings& s);
std::optional<QString> otherAcceptEdit(int c, const QString& typed, const QString& previousText, const ViewSettings& s);
QString otherComboCellText(int c, const QString& choice);

// What a new step (the sheet's entry row, a step drawn in the graph) gets in
// the cells that are empty: (document column, text). previous is the row
// before it (null for the first row).
std::vector<std::pair<int, QString>> newStepDefaults(const RowCells& row, const RowCells* previous,
                                                     const ViewSettings& s);

} // namespace ivra::views::sheet
