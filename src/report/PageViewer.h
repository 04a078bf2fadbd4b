#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QColor>

#include "report/PageModel.h"

namespace norva::report {

class Report;

// Shows the pages of a report one at a time: zoom to the page width, the
// whole page or a percentage; first, previous, next, last and go-to page; a
// status text; printing. Its scroll bars are the ones keyboard navigation
// moves.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget* parent = nullptr);

    void setReport(Report* report) { report_ = report; }
    Report* report() const { return report_; }
    // Generates the attached report and shows its first page.
    void render();
    // The same, a page at a time: beginRender() lays out and shows the first
    // page; each renderNextPage() lays out one more and is false once the
    // report is complete. Until then the status reads "Página 1 de ?" and the
    // page count is that of the pages laid out so far. Layout errors reach
    // the caller and end the rendering with the pages already shown, marked
    // as an incomplete report that is not printed.
    void beginRender();
    bool renderNextPage();
    bool rendering() const { return rendering_; }
    bool incomplete() const { return incomplete_; }
    // Lays out whatever is left (before printing, for instance).
    void finishRender();

    // Shows pages generated elsewhere (an archive, a test).
    void setDocument(Document document);
    // The pages shown: while rendering, those laid out so far.
    const Document& document() const;
    // Shows the pages kept in an archive file; throws ReportError.
    void openArchive(const QString& path);

    int pageCount() const { return static_cast<int>(document().pages.size()); }
    int absolutePageNo() const { return page_; }
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(page_ - 1); }
    void nextPage() { gotoPage(page_ + 1); }
    void lastPage() { gotoPage(pageCount()); }
    // Numbers outside the report go to its first or last page.
    void gotoPage(int page);

    ZoomMode zoomMode() const { return zoomMode_; }
    void setZoomMode(ZoomMode mode);
    int zoomPercentage() const { return zoomPercentage_; }
    void setZoomPercentage(int percent);
    // The scale the page is shown at (1.0 is its real size on this screen).
    double zoom() const;
    // Where the shown page is drawn in the viewport: centred where it is
    // narrower or shorter than the viewport, else from the scroll position.
    QRectF pageRect() const;

    QString statusText() const { return status_; }
    // A remark shown after the page status while these pages are shown
    // ("" for none): what the reader should know about where they came from.
    void setStatusNote(const QString& note);
    // The note for pages read from a version-1 archive.
    static QString archiveVersion1Note();

    // Prints the shown report: through the print hook when one is set
    // (tests), else through the printer dialog.
    void print();
    void setPrintHook(std::function<void(const Document&)> hook) { printHook_ = std::move(hook); }

    void setDeadSpace(int pixels) { deadSpace_ = pixels; }
    void setPageColor(QColor color) { pageColor_ = color; }

signals:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF pageSizePixels() const;  // at zoom 1
    void updateScrollBars();
    void setStatus(const QString& text);
    void showPageStatus();
    void endRender();

    Report* report_ = nullptr;
    Document document_;
    bool rendering_ = false;
    bool incomplete_ = false;  // the last rendering ended in an error
    int page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::PageWidth;
    int zoomPercentage_ = 100;
    int deadSpace_ = 30;
    QColor pageColor_ = Qt::white;
    QString status_;
    QString note_;
    std::function<void(const Document&)> printHook_;
};

}  // namespace norva::report
