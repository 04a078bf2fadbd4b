#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "report/ElementLayout.h"
#include "report/Fill.h"

namespace norva::report {

class ReportFiller;

// One printing of a band. Its "before print" event runs when it is created.
// A band without subreports is laid out once and placed whole; a band with
// subreports is filled piece by piece, each subreport resuming on the next
// page, and elements shifted below a subreport following it there.
class BandRun {
public:
    BandRun(LayoutContext& ctx, Band& band, Pipeline* pipeline, const CalcValues* calcs);
    ~BandRun();

    // `freshRoom` is the height the band would have at the top of a fresh
    // page (negative: the same as `avail`).
    FillResult fill(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh, Mm100 freshRoom = -1);
    Band& band() const { return band_; }
    bool splits() const { return splits_; }
    // Forgets what was placed so the band prints again from its top (its
    // event does not run again); the caller cuts what it placed.
    void restart();

private:
    FillResult fillWhole(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh);
    FillResult fillPiece(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh, Mm100 freshRoom);

    struct Item {
        Element* element = nullptr;
        int anchor = -1;  // index of the item it shifts below
        bool done = false;
        int donePiece = 0;
        Mm100 bottom = 0;
        std::unique_ptr<ReportFiller> flow;
    };

    void markDone(Item& item, Mm100 bottom);
    // Where the item starts in the current piece; nothing while the element
    // it shifts below has not finished.
    std::optional<Mm100> topInPiece(const Item& item) const;
    // Fills a subreport; NoFit when it placed nothing, or when it should
    // move whole to the next page (then what it placed is cut again).
    FillResult fillFlow(Item& item, Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh, Mm100 freshRoom);
    // Whether the subreport, from its first row, fits `room` on a fresh page.
    bool fitsFresh(const Element& e, const Page& page, Mm100 x, Mm100 room);

    LayoutContext& ctx_;
    Band& band_;
    Pipeline* pipeline_;
    const CalcValues* calcs_;
    bool splits_ = false;
    std::optional<ElementLayout::Result> whole_;
    std::vector<Item> items_;
    int piece_ = 0;
};

}  // namespace norva::report
