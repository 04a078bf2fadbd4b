#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "report/BandRun.h"
#include "report/Fill.h"
#include "report/LayoutContext.h"

namespace norva::report {

// Lays out a report or a subreport's child report into the spaces it is
// handed, one page (or one stretch of a page) at a time: title, group
// headers and footers, details, summary, in columns top to bottom then
// across (or across then down), with column headers opening every column and
// open group headers repeated at the top of each following space.
class ReportFiller {
public:
    ReportFiller(LayoutContext& ctx, Design& design, bool isMain);
    ~ReportFiller();

    // Fills the space from `top` to `bottom` with its left edge at `x`.
    // `freshRoom` is the height the same space would have at the top of a
    // fresh page (negative: as tall as it is now); keep-together blocks use
    // it to tell whether moving on would let them fit.
    FillResult fill(Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh, Mm100 freshRoom = -1);
    Pipeline* pipeline() const { return pipe_; }

private:
    enum class Kind { Title, GroupHeader, Detail, GroupFooter, Summary };
    struct Job {
        Band* band = nullptr;
        Kind kind = Kind::Detail;
        int group = -1;
        int recNo = 0;
        bool breakBefore = false;
        std::unique_ptr<BandRun> run;
    };

    bool produce();
    void startRecord();
    void afterRecord();
    QString groupKey(size_t group) const;
    void enqueue(Band* band, Kind kind, int group = -1, bool breakBefore = false);
    void accumulate();
    void resetCalcs(const QString& group);

    enum class Step { Continue, FrameFull, NothingPlaced };
    void beginFrame(Page& page, Mm100 x, Mm100 top, Mm100 bottom, bool fresh);
    Job* frontJob();
    bool mustBreakBefore(const Job& job) const;
    // Creates the job's band run (its event fires); false when the job
    // prints nothing and was dropped.
    bool prepare(Job& job);
    Step placeFront();
    bool nextColumn();
    void restoreTrailingHeaders();
    void finishJob(Job& job);
    bool startColumn();
    // After the title: the column header goes under it. False when it does
    // not fit; then the title was taken back too.
    bool placeColumnHeaderAfterTitle(Job& title, PageMark before, Mm100 yBefore, bool hadContent);
    // A column header or a repeated group header; false when it does not fit.
    // Its height goes to `height` when given. `repeated`: printed again above
    // what continues from an earlier page or column.
    bool placeHeader(Band* band, Mm100* height = nullptr, bool repeated = false);
    // The summary goes on from an earlier space: it continues none of the
    // rows the column header and the group headers stand over.
    bool summaryGoesOn() const;
    // A summary that does not fit under the last row takes that row along,
    // so a sum never stands alone under repeated headers. False when the
    // row cannot be taken back (none here, or the only one of the space).
    bool takeBackLastDetail();
    // The room a band would have under the headers a fresh page repeats.
    Mm100 roomUnderRepeatedHeaders() const;
    FillResult frameResult(bool more);
    Mm100 columnX() const;
    Mm100 columnWidth() const;
    bool across() const { return design_.page.order == ColumnOrder::AcrossThenDown && design_.page.columns > 1; }
    void closeRow();
    void endColumn();
    void ensureRecord(int recNo);

    LayoutContext& ctx_;
    Design& design_;
    bool isMain_;
    Pipeline* pipe_ = nullptr;

    enum class Stage { Start, NextRecord, AfterRecord, Summary, Done } stage_ = Stage::Start;
    std::deque<Job> queue_;
    int rec_ = 0;
    std::vector<QString> keys_;
    // A group stays open until its footer has printed, so a footer pushed to
    // the next page gets its headers repeated above it.
    std::vector<bool> open_, headerPlaced_;
    std::vector<Mm100> headerHeight_;
    CalcValues calcs_;
    std::vector<Element*> calcElements_;

    // The space being filled.
    Page* page_ = nullptr;
    Mm100 x_ = 0, top_ = 0, bottom_ = 0, colBottom_ = 0, y_ = 0, maxY_ = 0;
    Mm100 freshRoom_ = 0, colHeaderHeight_ = 0;
    Mm100 rowHeight_ = 0;
    int col_ = 0, cell_ = 0, detailsInFrame_ = 0;
    bool frameFresh_ = false, frameHasContent_ = false, startedOnce_ = false;
    // Nothing but headers stands in the column yet. Moving on could not give
    // the next block more room (the next page repeats the same headers), so
    // the block is placed here as on a fresh page: no page is left holding
    // headers alone.
    bool colFresh_ = false;
    bool titleDone_ = false, columnHeaderAfterTitle_ = false;

    // Group headers just placed below other content, kept so they can follow
    // their first detail to the next page instead of standing alone at the
    // bottom.
    struct Placed {
        Job job;
        PageMark mark;
        Mm100 y;
        bool frameHadContent;
    };
    std::vector<Placed> trailing_;
    // The detail placed last in this space, while nothing was placed after it.
    std::optional<Placed> lastDetail_;
};

}  // namespace norva::report
