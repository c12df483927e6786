/*
 * Moves a registered control after the dialog's client size changes. add stores the rectangle with
 * its centre ratios. place picks one anchor kind per axis from the dragged edges and hands each
 * axis to placeAxis. Its keepStored result tells the caller whether to keep the stored rectangle,
 * so the scaling kinds keep working from the rectangle given at registration.
 */
#include "controls/ResizeAnchors.h"

namespace ivra {

namespace {

bool scaling(AnchorKind k)
{
    return k == AnchorKind::Proportional || k == AnchorKind::Ratio;
}

bool centred(AnchorKind k)
{
    return k == AnchorKind::Centre || k == AnchorKind::Proportional;
}

// The left or top kind wins when that edge is dragged and is not Keep. Otherwise the far edge's
// kind applies when that edge is dragged, even if it is Keep. With neither edge dragged the axis
// stays put.
AnchorKind chooseKind(AnchorKind nearKind, AnchorKind farKind, bool nearDragged, bool farDragged)
{
    if (nearDragged && nearKind != AnchorKind::Keep) {
        return nearKind;
    }
    if (farDragged) {
        return farKind;
    }
    return AnchorKind::Keep;
}

// One axis: lo/hi are the stored edges, delta the change since the last size,
// size the new client extent, initial the client extent at initialisation,
// total the change since initialisation.
void placeAxis(AnchorKind kind, int& lo, int& hi, int delta, int size, int initial, int total, double ratio,
               double growth)
{
    const int extent = hi - lo;
    switch (kind) {
    case AnchorKind::Keep:
        break;
    case AnchorKind::Stretch:
        hi += delta;
        break;
    case AnchorKind::Move:
        lo += delta;
        hi += delta;
        break;
    case AnchorKind::Centre:
        // Example: size 400, ratio 0.5 and extent 100 give lo 150 and hi 250.
        lo = static_cast<int>(size * ratio - extent / 2.0);
        hi = lo + extent;
        break;
    case AnchorKind::Proportional:
        if (initial > 0) {
            // Example: lo 10, hi 110, initial 200, size 300 give 15 and 165. An initial size of
            // zero leaves the edges alone.
            lo = static_cast<int>(static_cast<double>(lo) * size / initial);
            hi = static_cast<int>(static_cast<double>(hi) * size / initial);
        }
        break;
    case AnchorKind::Ratio: {
        // Example: total 100, ratio 0.25, growth 0.5 move lo by 25 and hi by 75 from the stored
        // edges.
        const int newLo = lo + static_cast<int>(total * ratio);
        hi = static_cast<int>(hi + total * (ratio + growth));
        lo = newLo;
        break;
    }
    }
}

} // namespace

int ResizeAnchors::add(QList<ResizeEntry>& entries, ResizeEntry entry, int clientWidth, int clientHeight)
{
    if ((centred(entry.left) || centred(entry.right)) && clientWidth > 0) {
        // Example: left 100 and right 200 in a client 600 wide give 0.25. A zero width leaves the
        // ratio at its -1 default.
        entry.xRatio = (entry.rect.left + entry.rect.right) / 2.0 / clientWidth;
    }
    if ((centred(entry.top) || centred(entry.bottom)) && clientHeight > 0) {
        entry.yRatio = (entry.rect.top + entry.rect.bottom) / 2.0 / clientHeight;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].id == entry.id) {
            entries[i] = entry;
            return i;
        }
    }
    entries.append(entry);
    return int(entries.size()) - 1;
}

AnchorRect ResizeAnchors::place(const ResizeEntry& entry, const AnchorRect& present, const DraggedEdges& edges,
                                const ResizeStep& step, bool* keepStored)
{
    // An axis whose size did not change stays Keep, whatever edges are dragged.
    const AnchorKind h = step.dw != 0 ? chooseKind(entry.left, entry.right, edges.left, edges.right) : AnchorKind::Keep;
    const AnchorKind v = step.dh != 0 ? chooseKind(entry.top, entry.bottom, edges.top, edges.bottom) : AnchorKind::Keep;

    AnchorRect r = entry.rect;
    bool keep = scaling(h) || scaling(v);

    // A scaling control on an axis that is not being placed reports where it is now and leaves its
    // stored initial rectangle alone.
    if (h == AnchorKind::Keep && (scaling(entry.left) || scaling(entry.right))) {
        r.left = present.left;
        r.right = present.right;
        keep = true;
    } else {
        placeAxis(h, r.left, r.right, step.dw, step.width, step.initialWidth, step.width - step.initialWidth,
                  entry.xRatio, entry.xGrowth);
    }
    if (v == AnchorKind::Keep && (scaling(entry.top) || scaling(entry.bottom))) {
        r.top = present.top;
        r.bottom = present.bottom;
        keep = true;
    } else {
        placeAxis(v, r.top, r.bottom, step.dh, step.height, step.initialHeight, step.height - step.initialHeight,
                  entry.yRatio, entry.yGrowth);
    }
    if (keepStored) {
        *keepStored = keep;
    }
    return r;
}

} // namespace ivra
