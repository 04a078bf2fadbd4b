#pragma once

#include <memory>
#include <optional>
#include <string>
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
    // It placed a first piece and goes on in the next space.
    bool started() const { return piece_ > 0; }
    // Forgets what was placed so the band prints again from its top (its
    // event does not run again); the caller cuts what it placed.
    void restart();

private:
    void fireBeforePrint();
    FillResult fillWhole(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh);
    FillResult fillPiece(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh, Mm100 freshRoom);

    // A kept-together subreport laid out from its first row on a scratch
    // page as a fresh page would hold it. Where it fits (whole here, or its
    // first piece at the top of a fresh page) it is placed from this copy,
    // so its bands' events, and the data they fetch, run once whatever page
    // it lands on.
    struct Trial {
        std::unique_ptr<ReportFiller> flow;  // to go on with when it did not finish
        Page page;
        Mm100 x = 0;
        Mm100 room = 0;
        Mm100 height = 0;
        bool finished = false;
        int pageNumber = 0;      // the page it was laid out on
        bool showsPage = false;  // a text in it shows the page number
    };

    struct Item {
        Element* element = nullptr;
        int anchor = -1;  // index of the item it shifts below
        bool done = false;
        int donePiece = 0;
        Mm100 bottom = 0;
        std::unique_ptr<ReportFiller> flow;
        std::optional<Trial> trial;  // survives a restart: the data has not changed
        EventMemo memo;              // when this band is outside every other block
    };

    void markDone(Item& item, Mm100 bottom);
    // Where the item starts in the current piece; nothing while the element
    // it shifts below has not finished.
    std::optional<Mm100> topInPiece(const Item& item) const;
    // Fills a subreport; NoFit when it placed nothing, or when it should
    // move whole to the next page (then what it placed is cut again).
    FillResult fillFlow(Item& item, Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh, Mm100 freshRoom);
    // Lays the subreport out from its first row in `room` on a scratch page
    // and keeps that in the item.
    void tryFresh(Item& item, const Page& page, Mm100 x, Mm100 room);
    // Places the item's trial (made in this column) at `top` when it is
    // what laying the subreport out there would give; nothing otherwise.
    std::optional<FillResult> placeTrial(Item& item, Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh,
                                         Mm100 freshRoom);

    LayoutContext& ctx_;
    Band& band_;
    Pipeline* pipeline_;
    const CalcValues* calcs_;
    std::string key_;  // this printing, under the printings that hold it
    bool splits_ = false;
    std::optional<ElementLayout::Result> whole_;
    std::vector<Item> items_;
    int piece_ = 0;
};

}  // namespace norva::report
