#include <future>

#include <QHash>

#include "report/Output.h"
#include "report/OutputFile.h"
#include "report/PdfPages.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

// Where the second half starts: the halves hold about as many draw
// operations each, which is what painting costs.
size_t splitPoint(const Document& doc) {
    size_t total = 0;
    for (const Page& page : doc.pages) total += page.ops.size() + 1;
    size_t done = 0;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (done * 2 >= total) return i;
        done += doc.pages[i].ops.size() + 1;
    }
    return doc.pages.size();
}

// The second half's texts, measured beforehand on the calling thread: texts
// are shaped with fonts that belong to the thread that made them and go when
// it ends, so the painting thread only looks up what is already shaped and
// never touches the shared measurer (page counts filled in since layout are
// among what is measured here).
class MeasuredAhead : public TextMeasurer {
public:
    // The glyphs of what it measures go to `glyphs` too.
    MeasuredAhead(const Document& doc, size_t first, TextMeasurer& measurer, DocumentGlyphs& glyphs) {
        for (size_t i = first; i < doc.pages.size(); ++i)
            for (const DrawOp& op : doc.pages[i].ops)
                if (const auto* text = std::get_if<TextOp>(&op); text && !text->text.isEmpty()) {
                    // Lines carried from layout are painted as they are.
                    if (text->lines) {
                        glyphs.add(text->font, text->lines);
                        continue;
                    }
                    const Mm100 wrap = text->wrap ? text->box.width() : -1;
                    TextKey key{text->font, wrap, text->text};
                    if (texts_.contains(key)) continue;
                    auto lines = measurer.measure(text->font, text->text, wrap);
                    glyphs.add(text->font, lines);
                    texts_.insert(key, std::move(lines));
                }
    }

    std::shared_ptr<const TextLines> measure(const FontSpec& font, const QString& text, Mm100 wrapWidth) override {
        const auto it = texts_.constFind(TextKey{font, wrapWidth, text});
        if (it == texts_.constEnd())
            throw ReportError(QStringLiteral("a text was not measured before painting: \"%1\"").arg(text));
        return it.value();
    }

private:
    QHash<TextKey, std::shared_ptr<const TextLines>> texts_;
};

}  // namespace

void writePdfOnTwoThreads(const Document& doc, const QString& path, TextMeasurer& measurer) {
    const size_t split = splitPoint(doc);
    if (doc.pages.size() < 2 || split == 0 || split >= doc.pages.size()) {
        writePdf(doc, path, measurer);
        return;
    }
    OutputFile file(path);
    file.open();
    const PdfMetadata meta = PdfMetadata::of(doc);
    // Both halves begin with every glyph of the day, in one order, so that
    // each embeds every font as the same subset and the joined file keeps
    // one copy of each.
    DocumentGlyphs glyphs;
    glyphs.add(doc, 0, split, measurer);
    MeasuredAhead secondHalfTexts(doc, split, measurer, glyphs);
    // The second half is painted on a thread of its own while this one
    // paints the first; an error on either reaches the caller.
    auto second = std::async(std::launch::async, [&] {
        return paintPdfToMemory(doc, split, doc.pages.size(), secondHalfTexts, meta, &glyphs, path);
    });
    QByteArray first;
    try {
        first = paintPdfToMemory(doc, 0, split, measurer, meta, &glyphs, path);
    } catch (...) {
        second.wait();
        throw;
    }
    file.write(finishPdf({first, second.get()}, true, meta, path));
    file.commit();
}

}  // namespace norva::report
