/*
 * Moves, measures and identifies a draw operation of whichever kind the variant holds; LineOp is
 * handled apart because it has two end points and no box.
 */
#include "report/PageModel.h"

namespace norva::report {

void translate(DrawOp& op, int dx, int dy) {
    std::visit(
        [&](auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, LineOp>) {
                o.from += QPoint(dx, dy);
                o.to += QPoint(dx, dy);
            } else {
                o.box.translate(dx, dy);
            }
        },
        op);
}

QRect boundsOf(const DrawOp& op) {
    return std::visit(
        [](const auto& o) -> QRect {
            using T = std::decay_t<decltype(o)>;
            // QRect counts both corner points, so a line from (0,0) to (10,0) gives a box 11 wide
            // and 1 high.
            if constexpr (std::is_same_v<T, LineOp>)
                return QRect(o.from, o.to).normalized();
            else
                return o.box;
        },
        op);
}

const QString& sourceOf(const DrawOp& op) {
    return std::visit([](const auto& o) -> const QString& { return o.source; }, op);
}

}  // namespace norva::report
