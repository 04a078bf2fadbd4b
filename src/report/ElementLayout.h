#pragma once

#include <vector>

#include "report/LayoutContext.h"

namespace norva::report {

// Lays out the elements that never split across pages (texts, shapes, lines,
// images, regions) into draw operations relative to their band or region.
class ElementLayout {
public:
    ElementLayout(LayoutContext& ctx, Pipeline* pipeline, const CalcValues* calcs)
        : ctx_(ctx), pipeline_(pipeline), calcs_(calcs) {}

    struct Result {
        std::vector<DrawOp> ops;
        Mm100 height = 0;
        std::vector<size_t> stretched;  // ops that took the final height
    };

    // All elements of a band or region; texts grow, followers shift down,
    // stretching shapes take the final height.
    Result layoutAll(const std::vector<std::unique_ptr<Element>>& elements, Mm100 designHeight, bool canGrow);

    // One element with its top already decided. Appends its operations to
    // `out`, remembers those that must stretch to the final height, and
    // returns the element's bottom (its top when it printed nothing).
    Mm100 place(Element& e, Mm100 top, std::vector<DrawOp>& out, std::vector<size_t>& stretching);

    // Gives every remembered stretching operation the height `height`,
    // keeping the room the design leaves under it in a band `designHeight`
    // high: a cell frame 3.2 mm high in a 3.7 mm row grows with the row and
    // keeps its gap to the next.
    static void stretchTo(std::vector<DrawOp>& ops, const std::vector<size_t>& stretching, Mm100 height,
                          Mm100 designHeight);
    // Cuts the boxes of texts that grew past `height` back to it.
    static void keepTextBoxesIn(std::vector<DrawOp>& ops, Mm100 height);

    QString textOf(Element& e) const;

private:
    Mm100 placeText(Element& e, Mm100 top, std::vector<DrawOp>& out);
    static void checkTextBox(const Element& e);
    FontSpec fittingFont(const Element& e, const QString& text);
    Mm100 placeRegion(Element& e, Mm100 top, std::vector<DrawOp>& out, std::vector<size_t>& stretching);
    void placeImage(Element& e, Mm100 top, std::vector<DrawOp>& out);

    LayoutContext& ctx_;
    Pipeline* pipeline_;
    const CalcValues* calcs_;
};

// Element indices of `elements` in an order where every element comes after
// the sibling it shifts below (design order otherwise). Throws on a cycle or
// an unknown sibling.
std::vector<size_t> shiftOrder(const std::vector<std::unique_ptr<Element>>& elements);

}  // namespace norva::report
