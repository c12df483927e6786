#pragma once
// Fills the step diagram from the document's cells, one diagram step per row.
// The graph view's rebuild and the sheet's two rebuilds read the cells in
// slightly different ways; the variant picks which.

#include "views/CDiagramCtl.h"
#include "views/ViewSettings.h"

namespace ivra {
class StepTable;
}

namespace ivra::views {

enum class DiagramVariant {
    Graph,        // the graph view's chart rebuild: AC sketches only while "bAc" is on
    SheetRow,     // the sheet's rebuild after a committed cell
    SheetRebuild, // the sheet's rebuild asked for by the image view: ramps compare with column 8, no start jump
};

// Clears the diagram and appends one step per row of the table. topOffset, when
// not negative, becomes the diagram's top offset after the clear.
void feedDiagram(CDiagramCtl& diagram, const StepTable& table, const ViewSettings& s, DiagramVariant variant,
                 int topOffset = -1);

} // namespace ivra::views
