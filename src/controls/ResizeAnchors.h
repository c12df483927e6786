#pragma once
// Anchor arithmetic of the resizable dialogs: how a registered control follows
// a change of the dialog's client size. Rectangles are half-open (right and
// bottom lie just outside), in dialog client coordinates.

#include <QList>

namespace ivra {

enum class AnchorKind {
    Keep = 0,         // the edge keeps its place
    Stretch = 1,      // the right or bottom edge follows the dialog's change
    Move = 2,         // the control moves with the dialog's right or bottom edge
    Centre = 3,       // the control's centre keeps its share of the client size
    Proportional = 4, // the initial rectangle scaled by current / initial client size
    Ratio = 5,        // moves by ratio and grows by growth times the change since initialisation
};

struct AnchorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const AnchorRect&) const = default;
};

struct ResizeEntry {
    int id = 0;
    AnchorKind left = AnchorKind::Keep;
    AnchorKind right = AnchorKind::Keep;
    AnchorKind top = AnchorKind::Keep;
    AnchorKind bottom = AnchorKind::Keep;
    bool exclude = false; // left out when the dialog erases its background
    bool repaint = false; // repainted, with its old place, when it moves
    AnchorRect rect;      // where the control was last put
    double xRatio = -1.0;
    double xGrowth = -1.0;
    double yRatio = -1.0;
    double yGrowth = -1.0;
};

// Which edges of the dialog the user is dragging.
struct DraggedEdges {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

// The size change being applied.
struct ResizeStep {
    int dw = 0;           // width change since the last size change
    int dh = 0;           // height change since the last size change
    int width = 0;        // new client width
    int height = 0;       // new client height
    int initialWidth = 0; // client size when the dialog was initialised
    int initialHeight = 0;
};

class ResizeAnchors {
public:
    // Registers a control: computes the centre ratios for the kinds 3 and 4
    // from the rectangle and the client size, and replaces an entry with the
    // same id in place (else appends). Returns the entry's index.
    static int add(QList<ResizeEntry>& entries, ResizeEntry entry, int clientWidth, int clientHeight);

    // The new place of one control. `present` is where the control is now;
    // `keepStored` tells whether the entry's stored rectangle must stay as it
    // is (kinds 4 and 5 always work from the initial rectangle).
    static AnchorRect place(const ResizeEntry& entry, const AnchorRect& present, const DraggedEdges& edges,
                            const ResizeStep& step, bool* keepStored);
};

} // namespace ivra
