/*
 * Checks the folder dialog's choice: two column slots holding the same code refuse it, and
 * otherwise a missing folder does.
 */
#include "direct/DirectFolderChoice.h"

#include "platform/Folders.h"

namespace ivra {

int DirectFolderChoice::refusal() const
{
    struct Pair {
        int first, second, text;
    };
    // Pairs are tested in this order, so the first listed clash wins. For example, {1,1,1,3} gives
    // 377.
    static constexpr Pair pairs[] = {{0, 1, 377}, {0, 2, 378}, {3, 0, 379}, {1, 2, 380}, {3, 1, 381}, {3, 2, 382}};
    for (const Pair& p : pairs) {
        if (columns[std::size_t(p.first)] == columns[std::size_t(p.second)]) {
            return p.text;
        }
    }
    // 0 only when all six pairs differ and the folder exists.
    return Folders::exists(folder) ? 0 : 222;
}

} // namespace ivra
