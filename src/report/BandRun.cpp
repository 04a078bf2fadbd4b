#include "report/BandRun.h"

#include <algorithm>

#include <QHash>

#include "report/ReportFiller.h"

namespace norva::report {

BandRun::BandRun(LayoutContext& ctx, Band& band, Pipeline* pipeline, const CalcValues* calcs)
    : ctx_(ctx),
      band_(band),
      pipeline_(pipeline),
      calcs_(calcs),
      key_(ctx.memoPrefix + '/' + band.name.toStdString() + '#' + std::to_string(pipeline ? pipeline->recNo() : 0)),
      splits_(band.hasSubreport()) {
    fireBeforePrint();
    if (!splits_) return;
    QHash<QString, int> itemOf;
    for (size_t i : shiftOrder(band_.elements)) {
        Item item;
        item.element = band_.elements[i].get();
        if (!item.element->shiftBelow.isEmpty()) item.anchor = itemOf.value(item.element->shiftBelow, -1);
        itemOf.insert(item.element->name, static_cast<int>(items_.size()));
        items_.push_back(std::move(item));
    }
}

BandRun::~BandRun() = default;

void BandRun::fireBeforePrint() {
    EventMemo* memo = ctx_.memo;
    if (!memo || band_.beforePrint.isEmpty()) {
        ctx_.fire(band_.beforePrint, &band_, nullptr, pipeline_);
        return;
    }
    const std::vector<quint64> before = ctx_.pipelines.generations();
    auto it = memo->loaded.find(key_);
    if (it != memo->loaded.end() && it->second == before) return;
    ctx_.fire(band_.beforePrint, &band_, nullptr, pipeline_);
    std::vector<quint64> after = ctx_.pipelines.generations();
    // Only an event that loaded data is kept: one that, say, colours its
    // row must run for every layout of it.
    if (after != before)
        memo->loaded[key_] = std::move(after);
    else
        memo->loaded.erase(key_);
}

namespace {

// What a subreport lays out belongs to the printing of the band holding it:
// events inside it are remembered under that printing, in the memo of the
// outermost block.
class MemoScope {
public:
    MemoScope(LayoutContext& ctx, EventMemo& own, const std::string& prefix)
        : ctx_(ctx), memo_(ctx.memo), prefix_(std::move(ctx.memoPrefix)) {
        if (!ctx_.memo) ctx_.memo = &own;
        ctx_.memoPrefix = prefix;
    }
    ~MemoScope() {
        ctx_.memo = memo_;
        ctx_.memoPrefix = std::move(prefix_);
    }
    MemoScope(const MemoScope&) = delete;
    MemoScope& operator=(const MemoScope&) = delete;

private:
    LayoutContext& ctx_;
    EventMemo* memo_;
    std::string prefix_;
};

}  // namespace

FillResult BandRun::fill(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh, Mm100 freshRoom) {
    if (!splits_) return fillWhole(page, x, y, avail, fresh);
    return fillPiece(page, x, y, avail, fresh, freshRoom < 0 ? avail : freshRoom);
}

FillResult BandRun::fillWhole(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh) {
    if (!whole_) {
        ElementLayout layout(ctx_, pipeline_, calcs_);
        whole_ = layout.layoutAll(band_.elements, band_.height, band_.canGrow);
    }
    const Mm100 height = whole_->height;
    if (height > avail && !fresh) return FillResult::noFit();
    // Taller than a fresh page: printed from the top and cut at the bottom.
    const bool cut = height > avail;
    for (const DrawOp& op : whole_->ops) {
        if (cut && boundsOf(op).top() >= avail) {
            if (const auto* text = std::get_if<TextOp>(&op)) page.leftOff.push_back(*text);
            continue;
        }
        DrawOp placed = op;
        translate(placed, x, y);
        page.ops.push_back(std::move(placed));
    }
    return FillResult::finished(std::max(0, std::min(height, avail)));
}

void BandRun::restart() {
    for (Item& item : items_) {
        item.done = false;
        item.donePiece = 0;
        item.bottom = 0;
        item.flow.reset();
    }
    piece_ = 0;
}

void BandRun::markDone(Item& item, Mm100 bottom) {
    item.done = true;
    item.donePiece = piece_;
    item.bottom = bottom;
}

std::optional<Mm100> BandRun::topInPiece(const Item& item) const {
    const Element& e = *item.element;
    const bool first = piece_ == 1;
    if (item.anchor < 0) return first ? e.top : 0;
    const Item& a = items_[static_cast<size_t>(item.anchor)];
    if (!a.done) return std::nullopt;
    if (a.donePiece != piece_) return 0;
    // Below its anchor as designed: moved by the anchor's growth on the
    // first piece, the designed gap under it on a later one.
    const Mm100 growth = std::max(0, a.bottom - a.element->bottom());
    const Mm100 gap = std::max(0, e.top - a.element->bottom());
    return first ? e.top + growth : a.bottom + gap;
}

void BandRun::tryFresh(Item& item, const Page& page, Mm100 x, Mm100 room) {
    item.trial.reset();
    if (room <= 0) return;
    const Element& e = *item.element;
    MemoScope scope(ctx_, item.memo, key_ + '/' + e.name.toStdString());
    Trial t;
    t.flow = std::make_unique<ReportFiller>(ctx_, *e.subreport, false);
    t.page = Page{page.width, page.height, {}, {}, {}};
    t.x = x;
    t.room = room;
    t.pageNumber = ctx_.pageNumber;
    const int readsBefore = ctx_.pageNumberReads;
    const FillResult r = t.flow->fill(t.page, x + e.left, 0, room, true, room);
    if (r.status == FillResult::NoFit) return;
    t.finished = r.status == FillResult::Finished;
    t.height = r.height;
    t.showsPage = ctx_.pageNumberReads != readsBefore;
    item.trial = std::move(t);
}

std::optional<FillResult> BandRun::placeTrial(Item& item, Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh,
                                              Mm100 freshRoom) {
    Trial& t = *item.trial;
    // Laid out whole it did not depend on the room it had; a first piece
    // only stands for one cut at the same height of a fresh page.
    const bool same = t.finished ? t.height <= bottom - top : fresh && bottom - top == t.room && freshRoom == t.room;
    if (!same) return std::nullopt;
    for (DrawOp op : t.page.ops) {
        translate(op, 0, top);
        page.ops.push_back(std::move(op));
    }
    for (BandMark mark : t.page.bands) {
        mark.box.translate(0, top);
        page.bands.push_back(std::move(mark));
    }
    for (const TextOp& text : t.page.leftOff) {
        DrawOp op = text;
        translate(op, 0, top);
        page.leftOff.push_back(std::get<TextOp>(op));
    }
    const FillResult r = t.finished ? FillResult::finished(t.height) : FillResult::overflow(t.room);
    if (!t.finished) item.flow = std::move(t.flow);
    item.trial.reset();
    return r;
}

FillResult BandRun::fillFlow(Item& item, Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh, Mm100 freshRoom) {
    Element& e = *item.element;
    const bool firstPiece = !item.flow;
    const bool keptHere = e.keepTogether && !fresh && firstPiece;
    // A trial stands for another column, or for another page when it shows
    // the page number, no more.
    if (firstPiece && item.trial &&
        (item.trial->x != x || (item.trial->showsPage && item.trial->pageNumber != ctx_.pageNumber)))
        item.trial.reset();
    if (keptHere && !item.trial) tryFresh(item, page, x, freshRoom);
    if (firstPiece && item.trial) {
        if (const auto placed = placeTrial(item, page, x, top, bottom, fresh, freshRoom)) return *placed;
        // Kept together only where that helps: a block that fits a fresh
        // page moves there whole; a taller one splits from here, since
        // moving it would only leave this page short.
        if (keptHere && item.trial->finished) return FillResult::noFit();
        if (!keptHere) item.trial.reset();
    }
    MemoScope scope(ctx_, item.memo, key_ + '/' + e.name.toStdString());
    if (!item.flow) item.flow = std::make_unique<ReportFiller>(ctx_, *e.subreport, false);
    const PageMark before = markOf(page);
    const FillResult r =
        top >= bottom ? FillResult::noFit() : item.flow->fill(page, x + e.left, top, bottom, fresh, freshRoom);
    if (r.status == FillResult::NoFit && firstPiece) {
        // It starts again from its first row where there is room (from its
        // trial when that was a fresh page's first piece).
        cutBack(page, before);
        item.flow.reset();
    } else if (firstPiece) {
        item.trial.reset();
    }
    return r;
}

FillResult BandRun::fillPiece(Page& page, Mm100 x, Mm100 y, Mm100 avail, bool fresh, Mm100 freshRoom) {
    ++piece_;
    const bool first = piece_ == 1;
    const PageMark start = markOf(page);
    ElementLayout layout(ctx_, pipeline_, calcs_);
    std::vector<DrawOp> local;
    std::vector<size_t> stretching;
    bool pending = false, flowPlaced = false, flowWaiting = false, headTooTall = false;
    Mm100 bottom = 0;

    for (Item& item : items_) {
        if (item.done) continue;
        Element& e = *item.element;
        const std::optional<Mm100> ready = topInPiece(item);
        if (!ready) {
            pending = true;
            continue;
        }
        const Mm100 top = *ready;
        if (!e.visible) {
            markDone(item, top);
            continue;
        }
        if (e.type != ElementType::SubReport) {
            std::vector<DrawOp> ops;
            std::vector<size_t> st;
            const Mm100 b = layout.place(e, top, ops, st);
            // What the design fixes at the band's top must fit, or the band
            // moves on (placed anyway on a fresh page); later elements wait
            // for the next piece.
            const bool head = first && item.anchor < 0;
            if (b > avail && !(fresh && (head || top == 0))) {
                headTooTall = headTooTall || head;
                pending = true;
                continue;
            }
            for (size_t s : st) stretching.push_back(local.size() + s);
            for (DrawOp& op : ops) local.push_back(std::move(op));
            markDone(item, b);
            bottom = std::max(bottom, b);
            continue;
        }
        const bool childFresh = fresh && !flowPlaced;
        // Where the subreport would start if it moved on: a later piece
        // starts at the top, and so does one pushed down by a sibling (it
        // waits for the next piece, where it follows what pushed it); only
        // an unpushed one on the band's first piece keeps its designed top.
        const Mm100 movedTop = first && item.anchor < 0 ? e.top : 0;
        const Mm100 childRoom = std::max<Mm100>(0, freshRoom - movedTop);
        const FillResult r = fillFlow(item, page, x, y + top, y + avail, childFresh, childRoom);
        if (r.status == FillResult::NoFit) {
            pending = true;
            flowWaiting = true;
        } else if (r.status == FillResult::Overflow) {
            flowPlaced = true;
            pending = true;
        } else {
            flowPlaced = true;
            markDone(item, top + r.height);
            bottom = std::max(bottom, item.bottom);
        }
    }

    // A first piece whose subreports all wait would leave the band's own
    // elements alone at the bottom of the page: the band moves on whole.
    // Not so a band that closes what came before it (a sum under its rows):
    // its own elements stay with them and only the subreport moves on.
    const bool closesAbove = band_.type == BandType::Summary || band_.type == BandType::GroupFooter;
    // A group header names what follows it and is never split: with a
    // subreport (a lot list) that runs out of room it moves on whole. On
    // a fresh page, where moving could not help, it goes on as it can.
    const bool splitHeader = band_.type == BandType::GroupHeader && pending && !fresh;
    if (first && (headTooTall || splitHeader || (!fresh && flowWaiting && !flowPlaced && !closesAbove))) {
        cutBack(page, start);
        restart();
        return FillResult::noFit();
    }
    const Mm100 height = pending ? avail : std::max(first ? band_.height : 0, bottom);
    ElementLayout::stretchTo(local, stretching, height, first ? band_.height : 0);
    for (DrawOp& op : local) translate(op, x, y);
    // The band's own elements paint under its subreports.
    page.ops.insert(page.ops.begin() + static_cast<std::ptrdiff_t>(start.ops), std::make_move_iterator(local.begin()),
                    std::make_move_iterator(local.end()));
    return pending ? FillResult::overflow(avail) : FillResult::finished(height);
}

}  // namespace norva::report
