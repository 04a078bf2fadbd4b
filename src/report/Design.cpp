/*
 * Answers questions about a design tree and keeps its name index. reindex() empties both maps and
 * walks the bands, going down through region children and subreports, and element() and band()
 * then only look in those maps. The maps hold raw pointers into the tree, so they are valid only
 * while the indexed objects exist.
 */
#include "report/Design.h"

namespace norva::report {

bool Element::isText() const {
    return type == ElementType::Label || type == ElementType::DataText || type == ElementType::SystemVariable ||
           type == ElementType::Calc;
}

bool Band::hasSubreport() const {
    for (const auto& e : elements)
        if (e->type == ElementType::SubReport) return true;
    return false;
}

// The default A4 page leaves 21000 - 635 - 635 = 19730, so two columns get 9865 each.
Mm100 PageSetup::effectiveColumnWidth() const {
    if (columnWidth > 0) return columnWidth;
    return printableWidth() / std::max(1, columns);
}

Mm100 PageSetup::columnLeft(int column) const {
    // Columns beyond the end of the list are placed side by side by width.
    if (column < static_cast<int>(columnLefts.size())) return columnLefts[static_cast<size_t>(column)];
    return column * effectiveColumnWidth();
}

Element* Design::element(const QString& name) const { return elementIndex_.value(name, nullptr); }
Band* Design::band(const QString& name) const { return bandIndex_.value(name, nullptr); }

std::vector<Band*> Design::bands() const {
    std::vector<Band*> out;
    auto add = [&](const std::unique_ptr<Band>& b) {
        if (b) out.push_back(b.get());
    };
    add(titleBand);
    add(pageHeader);
    add(columnHeader);
    for (const Group& g : groups) add(g.header);
    add(detail);
    // Footers run innermost first: groups A, B give headers A, B, then detail, then footers B, A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) add(it->footer);
    add(columnFooter);
    add(summary);
    add(pageFooter);
    return out;
}

namespace {

void indexElements(const std::vector<std::unique_ptr<Element>>& elements, QHash<QString, Element*>& index,
                   QHash<QString, Band*>& bands);

void indexElement(Element& e, QHash<QString, Element*>& index, QHash<QString, Band*>& bands) {
    // On a duplicate name, the element visited last replaces the earlier one.
    if (!e.name.isEmpty()) index.insert(e.name, &e);
    indexElements(e.children, index, bands);
    if (e.subreport) {
        // The child rebuilds its own index, then its names also go into the parent's.
        e.subreport->reindex();
        for (Band* b : e.subreport->bands()) {
            if (!b->name.isEmpty()) bands.insert(b->name, b);
            indexElements(b->elements, index, bands);
        }
    }
}

void indexElements(const std::vector<std::unique_ptr<Element>>& elements, QHash<QString, Element*>& index,
                   QHash<QString, Band*>& bands) {
    for (const auto& e : elements) indexElement(*e, index, bands);
}

}  // namespace

void Design::indexInto(QHash<QString, Element*>& elements, QHash<QString, Band*>& bandIndex) const {
    for (Band* b : bands()) {
        if (!b->name.isEmpty()) bandIndex.insert(b->name, b);
        indexElements(b->elements, elements, bandIndex);
    }
}

void Design::reindex() {
    elementIndex_.clear();
    bandIndex_.clear();
    indexInto(elementIndex_, bandIndex_);
}

}  // namespace norva::report
