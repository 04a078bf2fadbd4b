/*
 * Lays a design out at a fixed print time and reads the finished pages back as plain lists picked
 * by exact band or source name, so a test can compare marks, texts and boxes by value; a name that
 * matches nothing gives an empty list.
 */
#include "LayoutTestUtil.h"

#include <algorithm>

namespace norva::report::test {

Document LayoutRun::generate() {
    EngineOptions options;
    options.printTime = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    return norva::report::generate(*design, pipelines, handlers, measurer, options);
}

std::unique_ptr<MemoryPipeline> numberedRows(int n, const QString& field) {
    std::vector<MemoryPipeline::Row> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({QVariant(qlonglong(i))});
    return std::make_unique<MemoryPipeline>(QStringList{field}, std::move(rows));
}

std::vector<BandMark> marksOf(const Page& page, const QString& band) {
    std::vector<BandMark> out;
    for (const BandMark& m : page.bands)
        if (m.band == band) out.push_back(m);
    return out;
}

QStringList textsOf(const Page& page, const QString& source) {
    std::vector<const TextOp*> found;
    for (const DrawOp& op : page.ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->source == source) found.push_back(t);
    // Draw order need not be reading order, so texts sort by top edge, then by left: (top 5, left
    // 0) comes before (top 5, left 40), and both before (top 9, left 0). Equal corners keep their
    // draw order.
    std::stable_sort(found.begin(), found.end(), [](const TextOp* a, const TextOp* b) {
        return a->box.top() != b->box.top() ? a->box.top() < b->box.top() : a->box.left() < b->box.left();
    });
    QStringList out;
    for (const TextOp* t : found) out << t->text;
    return out;
}

QStringList textsOf(const Document& doc, const QString& source) {
    QStringList out;
    for (const Page& p : doc.pages) out << textsOf(p, source);
    return out;
}

std::vector<QRect> boxesOf(const Page& page, const QString& source) {
    std::vector<QRect> out;
    for (const DrawOp& op : page.ops)
        if (sourceOf(op) == source) out.push_back(boundsOf(op));
    return out;
}

}  // namespace norva::report::test
