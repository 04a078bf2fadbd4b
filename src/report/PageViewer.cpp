#include "report/PageViewer.h"

#include <QPainter>
#include <QScrollBar>

#include "report/ArchiveFonts.h"
#include "report/Output.h"
#include "report/PagePainter.h"
#include "report/Report.h"
#include "report/ReportError.h"

namespace norva::report {

PageViewer::PageViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    setStatus(QStringLiteral("..."));
}

void PageViewer::render() {
    beginRender();
    finishRender();
}

void PageViewer::beginRender() {
    if (!report_) return;
    rendering_ = false;
    incomplete_ = false;
    document_ = {};
    page_ = 0;
    setStatus(QStringLiteral("Gerando páginas..."));
    report_->beginGeneration();
    rendering_ = true;
    renderNextPage();
}

bool PageViewer::renderNextPage() {
    if (!rendering_) return false;
    bool more = false;
    try {
        more = report_->generateNextPage();
    } catch (...) {
        incomplete_ = true;
        endRender();
        throw;
    }
    if (!more) {
        endRender();
        return false;
    }
    if (page_ == 0)
        gotoPage(1);
    else
        showPageStatus();
    return true;
}

void PageViewer::finishRender() {
    while (renderNextPage()) {}
}

void PageViewer::endRender() {
    rendering_ = false;
    // The finished pages (page counts filled in) become the viewer's own, so
    // a later generation of the report does not change what is shown.
    document_ = report_->document();
    const int page = std::max(page_, 1);
    page_ = 0;
    gotoPage(page);
    updateScrollBars();
}

const Document& PageViewer::document() const { return rendering_ ? report_->document() : document_; }

void PageViewer::setDocument(Document document) {
    note_.clear();
    rendering_ = false;
    incomplete_ = false;
    document_ = std::move(document);
    page_ = 0;
    gotoPage(1);
    updateScrollBars();
}

void PageViewer::openArchive(const QString& path) {
    OpenedArchive opened = report::openArchive(path);
    report_ = nullptr;
    setDocument(std::move(opened.document));
    setStatusNote(opened.notes.join(QStringLiteral("; ")));
}

QString PageViewer::archiveVersion1Note() { return report::archiveVersion1Note(); }

void PageViewer::setStatusNote(const QString& note) {
    note_ = note;
    showPageStatus();
}

void PageViewer::gotoPage(int page) {
    const int target = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    const bool changed = target != page_;
    page_ = target;
    updateScrollBars();
    viewport()->update();
    showPageStatus();
    if (changed) emit pageChanged();
}

void PageViewer::showPageStatus() {
    QString text;
    if (pageCount() == 0)
        text = QStringLiteral("Nenhuma página");
    else if (rendering_)
        text = QStringLiteral("Página %1 de ?").arg(page_);
    else if (incomplete_)
        text = QStringLiteral("Página %1 de %2 - relatório incompleto").arg(page_).arg(pageCount());
    else
        text = QStringLiteral("Página %1 de %2").arg(page_).arg(pageCount());
    setStatus(note_.isEmpty() ? text : text + QStringLiteral(" - ") + note_);
}

void PageViewer::setZoomMode(ZoomMode mode) {
    zoomMode_ = mode;
    updateScrollBars();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percent) {
    zoomPercentage_ = std::clamp(percent, 1, 1000);
    setZoomMode(ZoomMode::Percentage);
}

QSizeF PageViewer::pageSizePixels() const {
    if (page_ < 1) return {};
    const Page& page = document().pages[size_t(page_ - 1)];
    const double perMm = logicalDpiX() / 25.4;
    return {unitsToMm(page.width) * perMm, unitsToMm(page.height) * perMm};
}

double PageViewer::zoom() const {
    const QSizeF size = pageSizePixels();
    if (size.isEmpty() || zoomMode_ == ZoomMode::Percentage) return zoomPercentage_ / 100.0;
    const double byWidth = (viewport()->width() - 2.0 * deadSpace_) / size.width();
    if (zoomMode_ == ZoomMode::PageWidth) return std::max(0.01, byWidth);
    const double byHeight = (viewport()->height() - 2.0 * deadSpace_) / size.height();
    return std::max(0.01, std::min(byWidth, byHeight));
}

void PageViewer::updateScrollBars() {
    const QSizeF size = pageSizePixels() * zoom();
    const int width = qCeil(size.width()) + 2 * deadSpace_;
    const int height = qCeil(size.height()) + 2 * deadSpace_;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QRectF PageViewer::pageRect() const {
    const QSizeF size = pageSizePixels() * zoom();
    const auto start = [this](double room, double extent, int scrolled) {
        const double spare = room - 2.0 * deadSpace_ - extent;
        return spare > 0 ? deadSpace_ + spare / 2 : deadSpace_ - double(scrolled);
    };
    return {QPointF(start(viewport()->width(), size.width(), horizontalScrollBar()->value()),
                    start(viewport()->height(), size.height(), verticalScrollBar()->value())),
            size};
}

void PageViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (page_ < 1) return;
    const double z = zoom();
    const QRectF shown = pageRect();
    const QSizeF size = shown.size();
    const QPointF origin = shown.topLeft();
    painter.fillRect(QRectF(origin, size), pageColor_);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(QRectF(origin, size));
    TextMeasurer& measurer = report_ ? report_->measurer() : QtTextMeasurer::shared();
    const Page& page = document().pages[size_t(page_ - 1)];
    if (!rendering_ && !incomplete_) {
        paintPage(painter, page, measurer, logicalDpiX() / 25.4, origin, z);
        return;
    }
    // The page count is known only once the last page is laid out, and
    // never when the rendering broke off.
    Page provisional = page;
    const QString token = pageCountToken();
    for (DrawOp& op : provisional.ops)
        if (auto* text = std::get_if<TextOp>(&op); text && text->text.contains(token)) {
            text->text.replace(token, QStringLiteral("?"));
            text->lines.reset();
        }
    paintPage(painter, provisional, measurer, logicalDpiX() / 25.4, origin, z);
}

void PageViewer::print() {
    finishRender();
    // Pages of a report cut short by an error must not reach paper as if
    // they were the whole report.
    if (incomplete_)
        throw ReportError(
            QStringLiteral("O relatório não foi gerado por inteiro e não pode ser impresso. "
                           "Feche a visualização e gere-o novamente."));
    if (document_.pages.empty()) return;
    if (printHook_) {
        printHook_(document_);
        return;
    }
    printWithDialog(document_, report_ ? report_->measurer() : QtTextMeasurer::shared(), this);
}

void PageViewer::setStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    emit statusChanged();
}

}  // namespace norva::report
