#include "report/ReportFiller.h"

#include <algorithm>
#include <utility>

#include "report/ReportError.h"

namespace norva::report {

namespace {

void collectCalcs(const std::vector<std::unique_ptr<Element>>& elements, std::vector<Element*>& out) {
    for (const auto& e : elements) {
        if (e->type == ElementType::Calc) out.push_back(e.get());
        collectCalcs(e->children, out);
    }
}

}  // namespace

ReportFiller::ReportFiller(LayoutContext& ctx, Design& design, bool isMain)
    : ctx_(ctx), design_(design), isMain_(isMain), pipe_(ctx.pipelineFor(design)) {
    const size_t groups = design_.groups.size();
    keys_.resize(groups);
    open_.assign(groups, false);
    headerPlaced_.assign(groups, false);
    headerHeight_.assign(groups, 0);
    for (Band* band : design_.bands()) collectCalcs(band->elements, calcElements_);
    for (Element* e : calcElements_) calcs_[e] = 0.0;
}

ReportFiller::~ReportFiller() = default;

// ---- walking the data ----------------------------------------------------

void ReportFiller::ensureRecord(int recNo) {
    if (pipe_ && recNo > 0 && pipe_->recNo() != recNo) pipe_->moveTo(recNo);
}

QString ReportFiller::groupKey(size_t group) const {
    const Group& g = design_.groups[group];
    if (!pipe_) return {};
    if (!pipe_->hasField(g.field))
        throw ReportError(
            QStringLiteral("group \"%1\": field \"%2\" does not exist in its pipeline").arg(g.name, g.field));
    return pipe_->value(g.field).toString();
}

void ReportFiller::enqueue(Band* band, Kind kind, int group, bool breakBefore) {
    Job job;
    job.band = band;
    job.kind = kind;
    job.group = group;
    job.recNo = rec_;
    job.breakBefore = breakBefore;
    queue_.push_back(std::move(job));
}

void ReportFiller::resetCalcs(const QString& group) {
    for (Element* e : calcElements_)
        if (e->resetGroup == group) calcs_[e] = 0.0;
}

void ReportFiller::accumulate() {
    for (Element* e : calcElements_) {
        if (e->function == CalcFunction::Count) {
            calcs_[e] += 1.0;
            continue;
        }
        if (!pipe_ || !pipe_->hasField(e->field))
            throw ReportError(
                QStringLiteral("element \"%1\": field \"%2\" does not exist in its pipeline").arg(e->name, e->field));
        calcs_[e] += pipe_->value(e->field).toDouble();
    }
}

void ReportFiller::startRecord() {
    ensureRecord(rec_);
    const size_t n = design_.groups.size();
    size_t first = n;
    for (size_t g = 0; g < n; ++g) {
        if (!open_[g] || groupKey(g) != keys_[g]) {
            first = g;
            break;
        }
    }
    bool breakBefore = false;
    for (size_t g = first; g < n; ++g) breakBefore = breakBefore || design_.groups[g].newPage;
    for (size_t g = first; g < n; ++g) {
        keys_[g] = groupKey(g);
        open_[g] = true;
        headerPlaced_[g] = false;
        resetCalcs(design_.groups[g].name);
        enqueue(design_.groups[g].header.get(), Kind::GroupHeader, static_cast<int>(g), g == first && breakBefore);
    }
    accumulate();
    enqueue(design_.detail.get(), Kind::Detail);
}

void ReportFiller::afterRecord() {
    const size_t n = design_.groups.size();
    size_t first = 0;
    if (pipe_) {
        ensureRecord(rec_);
        pipe_->next();
        if (!pipe_->eof()) {
            first = n;
            for (size_t g = 0; g < n; ++g) {
                if (groupKey(g) != keys_[g]) {
                    first = g;
                    break;
                }
            }
        }
    }
    // Footers print with the group's last row current: their jobs carry it.
    // Each group closes once its footer is done (see finishJob).
    for (size_t g = n; g-- > first;) enqueue(design_.groups[g].footer.get(), Kind::GroupFooter, static_cast<int>(g));
    if (!pipe_ || pipe_->eof()) {
        // The summary and the page headers above it read the last row, as
        // the footers did; past the end every field would print blank.
        ensureRecord(rec_);
        stage_ = Stage::Summary;
        return;
    }
    rec_ = pipe_->recNo();
    stage_ = Stage::NextRecord;
}

bool ReportFiller::produce() {
    switch (stage_) {
        case Stage::Start:
            if (pipe_) pipe_->first();
            rec_ = pipe_ ? pipe_->recNo() : 0;
            enqueue(design_.titleBand.get(), Kind::Title);
            stage_ = pipe_ && pipe_->eof() ? Stage::Summary : Stage::NextRecord;
            return true;
        case Stage::NextRecord:
            startRecord();
            stage_ = Stage::AfterRecord;
            return true;
        case Stage::AfterRecord: afterRecord(); return true;
        case Stage::Summary:
            enqueue(design_.summary.get(), Kind::Summary, -1, design_.summary && design_.summary->newPage);
            stage_ = Stage::Done;
            return true;
        case Stage::Done: return false;
    }
    return false;
}

// ---- filling space --------------------------------------------------------

Mm100 ReportFiller::columnX() const {
    return x_ + design_.page.marginLeft + (across() ? 0 : design_.page.columnLeft(col_));
}

Mm100 ReportFiller::columnWidth() const {
    return across() ? design_.page.printableWidth() : design_.page.effectiveColumnWidth();
}

bool ReportFiller::placeHeader(Band* band, Mm100* height, bool repeated) {
    if (!band || !band->visible) return true;
    ensureRecord(queue_.empty() ? rec_ : queue_.front().recNo);
    // The band's event and layout see whether it is printed again.
    struct Repeating {
        bool& flag;
        const bool was;
        ~Repeating() { flag = was; }
    } scope{ctx_.repeatingHeader, std::exchange(ctx_.repeatingHeader, repeated)};
    BandRun run(ctx_, *band, pipe_, &calcs_);
    if (!band->visible) return true;
    const Mm100 x = columnX();
    const FillResult r = run.fill(*page_, x, y_, colBottom_ - y_, frameFresh_);
    if (r.status == FillResult::NoFit) return false;
    page_->bands.push_back(BandMark{band->name, col_, QRect(x, y_, columnWidth(), r.height)});
    y_ += r.height;
    maxY_ = std::max(maxY_, y_);
    if (height) *height = r.height;
    return true;
}

bool ReportFiller::startColumn() {
    colFresh_ = true;
    y_ = top_;
    const Band* footer = design_.columnFooter.get();
    colBottom_ = bottom_ - (footer && footer->visible ? footer->height : 0);
    Band* header = design_.columnHeader.get();
    // The title opens the report and the column header follows it; on every
    // later column and page the column header comes first.
    columnHeaderAfterTitle_ = !titleDone_ && design_.titleBand && design_.titleBand->visible && !across();
    if (columnHeaderAfterTitle_ || summaryGoesOn()) {
        colHeaderHeight_ = 0;
        return true;
    }
    if (across() && header && header->visible) {
        Mm100 tallest = 0;
        for (int c = 0; c < design_.page.columns; ++c) {
            BandRun run(ctx_, *header, pipe_, &calcs_);
            const Mm100 x = x_ + design_.page.marginLeft + design_.page.columnLeft(c);
            const FillResult r = run.fill(*page_, x, y_, colBottom_ - y_, frameFresh_);
            if (r.status == FillResult::NoFit) return false;
            page_->bands.push_back(
                BandMark{header->name, c, QRect(x, y_, design_.page.effectiveColumnWidth(), r.height)});
            tallest = std::max(tallest, r.height);
        }
        y_ += tallest;
        maxY_ = std::max(maxY_, y_);
    } else if (!placeHeader(header, nullptr, startedOnce_)) {
        return false;
    }
    colHeaderHeight_ = y_ - top_;
    if (col_ == 0 && startedOnce_) {
        for (size_t g = 0; g < design_.groups.size(); ++g) {
            const Group& group = design_.groups[g];
            if (open_[g] && headerPlaced_[g] && group.reprintHeader &&
                !placeHeader(group.header.get(), &headerHeight_[g], true))
                return false;
        }
    }
    return true;
}

bool ReportFiller::summaryGoesOn() const {
    if (queue_.empty()) return false;
    const Job& job = queue_.front();
    return job.kind == Kind::Summary && job.run && job.run->started();
}

bool ReportFiller::takeBackLastDetail() {
    if (!lastDetail_ || detailsInFrame_ < 2) return false;
    cutBack(*page_, lastDetail_->mark);
    y_ = lastDetail_->y;
    --detailsInFrame_;
    lastDetail_->job.run->restart();
    queue_.push_front(std::move(lastDetail_->job));
    lastDetail_.reset();
    return true;
}

Mm100 ReportFiller::roomUnderRepeatedHeaders() const {
    Mm100 repeated = colHeaderHeight_;
    for (size_t g = 0; g < design_.groups.size(); ++g)
        if (open_[g] && headerPlaced_[g] && design_.groups[g].reprintHeader) repeated += headerHeight_[g];
    // Headers that would follow the block to the next page need room there too.
    for (const Placed& p : trailing_)
        if (p.job.kind == Kind::GroupHeader && !design_.groups[size_t(p.job.group)].reprintHeader)
            repeated += headerHeight_[size_t(p.job.group)];
    return std::max<Mm100>(0, freshRoom_ - repeated);
}

void ReportFiller::closeRow() {
    y_ += rowHeight_;
    maxY_ = std::max(maxY_, y_);
    rowHeight_ = 0;
    cell_ = 0;
}

void ReportFiller::endColumn() {
    if (across()) closeRow();
    Band* footer = design_.columnFooter.get();
    if (!footer || !footer->visible) return;
    BandRun run(ctx_, *footer, pipe_, &calcs_);
    const FillResult r = run.fill(*page_, columnX(), y_, bottom_ - y_, true);
    page_->bands.push_back(BandMark{footer->name, col_, QRect(columnX(), y_, columnWidth(), r.height)});
    y_ += r.height;
    maxY_ = std::max(maxY_, y_);
}

FillResult ReportFiller::frameResult(bool more) {
    endColumn();
    if (more) return FillResult::overflow(bottom_ - top_);
    return FillResult::finished(maxY_ - top_);
}

void ReportFiller::beginFrame(Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh) {
    page_ = &page;
    x_ = x;
    top_ = top;
    bottom_ = bottom;
    freshRoom_ = bottom - top;
    maxY_ = top;
    frameFresh_ = fresh;
    frameHasContent_ = false;
    detailsInFrame_ = 0;
    col_ = 0;
    cell_ = 0;
    rowHeight_ = 0;
    trailing_.clear();
    lastDetail_.reset();
}

bool ReportFiller::nextColumn() {
    if (across() || col_ + 1 >= design_.page.columns) return false;
    endColumn();
    ++col_;
    return startColumn();
}

void ReportFiller::restoreTrailingHeaders() {
    // Do not leave headers alone at the bottom: they go with what follows.
    if (trailing_.empty()) return;
    cutBack(*page_, trailing_.front().mark);
    y_ = trailing_.front().y;
    frameHasContent_ = trailing_.front().frameHadContent;
    for (auto it = trailing_.rbegin(); it != trailing_.rend(); ++it) {
        if (it->job.kind == Kind::Title) titleDone_ = false;
        if (it->job.kind == Kind::GroupHeader) headerPlaced_[size_t(it->job.group)] = false;
        it->job.run->restart();
        queue_.push_front(std::move(it->job));
    }
    trailing_.clear();
}

void ReportFiller::finishJob(Job& job) {
    if (job.kind == Kind::Detail) ++detailsInFrame_;
    if (job.kind == Kind::GroupHeader) headerPlaced_[size_t(job.group)] = true;
    if (job.kind == Kind::GroupFooter) open_[size_t(job.group)] = false;
}

ReportFiller::Job* ReportFiller::frontJob() {
    for (;;) {
        if (queue_.empty() && !produce()) return nullptr;
        if (queue_.empty()) continue;
        return &queue_.front();
    }
}

bool ReportFiller::mustBreakBefore(const Job& job) const {
    const int cap = design_.detail ? design_.detail->maxPerPage : 0;
    return (job.breakBefore && frameHasContent_) ||
           (job.kind == Kind::Detail && job.band && cap > 0 && detailsInFrame_ >= cap);
}

bool ReportFiller::prepare(Job& job) {
    if (job.band && !job.run) {
        ensureRecord(job.recNo);
        job.run = std::make_unique<BandRun>(ctx_, *job.band, pipe_, &calcs_);
    }
    if (job.band && job.band->visible) return true;
    if (job.kind == Kind::Title) {
        titleDone_ = true;
        if (columnHeaderAfterTitle_) {
            columnHeaderAfterTitle_ = false;
            Mm100 height = 0;
            // The space is fresh: a header that does not fit here cannot fit anywhere.
            placeHeader(design_.columnHeader.get(), &height);
            colHeaderHeight_ = height;
        }
    }
    // A hidden header counts as printed (its reprints are hidden as well);
    // a group without a footer closes here.
    if (job.kind == Kind::GroupHeader) headerPlaced_[size_t(job.group)] = job.band != nullptr;
    if (job.kind == Kind::GroupFooter) open_[size_t(job.group)] = false;
    queue_.pop_front();
    return false;
}

ReportFiller::Step ReportFiller::placeFront() {
    Job& job = queue_.front();
    // Another run over the same data may have moved it since the job was
    // made (a block tried on a scratch page and placed later).
    ensureRecord(job.recNo);
    const bool cellMode = across() && job.kind == Kind::Detail;
    if (across() && !cellMode) closeRow();
    const Mm100 x = cellMode ? x_ + design_.page.marginLeft + design_.page.columnLeft(cell_) : columnX();
    const Mm100 width = cellMode ? design_.page.effectiveColumnWidth() : columnWidth();
    const bool placeFresh = frameFresh_ && colFresh_;
    const PageMark before = markOf(*page_);
    const Mm100 yBefore = y_;
    const bool hadContent = frameHasContent_;
    const FillResult r = job.run->fill(*page_, x, y_, colBottom_ - y_, placeFresh, roomUnderRepeatedHeaders());

    if (r.status == FillResult::NoFit) {
        if (cellMode && cell_ > 0) {
            closeRow();
            return Step::Continue;
        }
        if (job.kind == Kind::Summary && !cellMode && takeBackLastDetail())
            return nextColumn() ? Step::Continue : Step::FrameFull;
        restoreTrailingHeaders();
        if (nextColumn()) return Step::Continue;
        return !frameHasContent_ && !frameFresh_ ? Step::NothingPlaced : Step::FrameFull;
    }

    page_->bands.push_back(BandMark{job.band->name, cellMode ? cell_ : col_, QRect(x, y_, width, r.height)});
    frameHasContent_ = true;
    startedOnce_ = true;
    const bool wholeHeader = job.kind == Kind::GroupHeader && r.status == FillResult::Finished;
    colFresh_ = colFresh_ && wholeHeader;
    if (cellMode) {
        rowHeight_ = std::max(rowHeight_, r.height);
        maxY_ = std::max(maxY_, y_ + rowHeight_);
        if (++cell_ >= design_.page.columns) closeRow();
    } else {
        y_ += r.height;
        maxY_ = std::max(maxY_, y_);
    }
    lastDetail_.reset();
    if (r.status == FillResult::Overflow) {
        trailing_.clear();
        return nextColumn() ? Step::Continue : Step::FrameFull;
    }

    if (job.kind == Kind::Title && !placeColumnHeaderAfterTitle(job, before, yBefore, hadContent))
        return !frameHasContent_ && !frameFresh_ ? Step::NothingPlaced : Step::FrameFull;

    finishJob(job);
    // Headings keep with what follows them: a group header, or a title
    // with the column header under it, placed below other content is taken
    // back when its first row does not fit after it.
    if (wholeHeader) {
        headerHeight_[size_t(job.group)] = r.height;
        if (!placeFresh) trailing_.push_back(Placed{std::move(job), before, yBefore, hadContent});
    } else if (job.kind == Kind::Title && !placeFresh) {
        trailing_.push_back(Placed{std::move(job), before, yBefore, hadContent});
    } else {
        trailing_.clear();
        if (job.kind == Kind::Detail && !cellMode) lastDetail_ = Placed{std::move(job), before, yBefore, hadContent};
    }
    queue_.pop_front();
    return Step::Continue;
}

bool ReportFiller::placeColumnHeaderAfterTitle(Job& title, PageMark before, Mm100 yBefore, bool hadContent) {
    titleDone_ = true;
    if (!columnHeaderAfterTitle_) return true;
    columnHeaderAfterTitle_ = false;
    Mm100 height = 0;
    if (placeHeader(design_.columnHeader.get(), &height)) {
        colHeaderHeight_ = height;
        return true;
    }
    // A title without the column header under it would stand alone: the
    // title is taken back and both go to the next page together.
    cutBack(*page_, before);
    y_ = yBefore;
    frameHasContent_ = hadContent;
    titleDone_ = false;
    title.run->restart();
    return false;
}

FillResult ReportFiller::fill(Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh, Mm100 freshRoom) {
    beginFrame(page, x, top, bottom, fresh);
    if (freshRoom >= 0) freshRoom_ = freshRoom;
    const PageMark start = markOf(page);
    auto nothingPlaced = [&] {
        cutBack(page, start);
        return FillResult::noFit();
    };
    if (!startColumn()) return nothingPlaced();
    for (;;) {
        Job* job = frontJob();
        if (!job) return frameResult(false);
        if (mustBreakBefore(*job)) return frameResult(true);
        if (!prepare(*job)) continue;
        switch (placeFront()) {
            case Step::Continue: break;
            case Step::FrameFull: return frameResult(true);
            case Step::NothingPlaced: return nothingPlaced();
        }
    }
}

}  // namespace norva::report
