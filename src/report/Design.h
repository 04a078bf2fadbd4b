#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QImage>
#include <QString>

#include "report/PageModel.h"
#include "report/Units.h"

namespace norva::report {

struct Design;

enum class ElementType { Label, DataText, Shape, Line, Image, SystemVariable, Calc, Region, SubReport };
enum class SystemVariable { PrintDate, PageNumber, PageCount, PageNofM };
enum class CalcFunction { Sum, Count };

// One printable thing on a band. Fields that do not apply to the element's
// type are ignored. Handlers change these fields at run time (visible, text,
// colours, picture) and the next print of the element shows the change.
struct Element {
    ElementType type = ElementType::Label;
    QString name;
    Mm100 left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    QString onPrint;     // handler run just before the element prints
    QString shiftBelow;  // sibling whose growth pushes this element down

    // Texts: label, data text, system variable, calc.
    QString text;
    QString field;
    QString format;
    FontSpec font;
    QRgb color = 0xff000000;
    HAlign align = HAlign::Left;
    bool wordWrap = false;  // wraps and grows downwards
    // Smallest size, in hundredths of a point, the font may shrink to so the
    // text fits its width (0: never shrinks). With word wrap as well, the
    // text wraps first and shrinks only so no word has to be broken.
    int minCentiPoints = 0;
    bool autoSize = false;  // as wide as its text (right-aligned: grows leftwards)
    bool blankWhenZero = false;
    // Printed only where its band is repeated at the top of a following
    // page or column ("(continuação)" on a header), never the first time.
    bool onlyWhenRepeated = false;

    // Shapes, lines and regions.
    QRgb penColor = 0xff000000;  // alpha 0: no border
    Mm100 penWidth = 0;          // 0: hairline
    QRgb fillColor = 0;          // alpha 0: no fill
    bool stretch = false;        // takes the height of its band or region
    bool vertical = false;       // lines: vertical along the left edge, else along the top

    // Images.
    QImage image;
    bool keepAspect = true;
    bool center = true;

    SystemVariable variable = SystemVariable::PageNumber;
    CalcFunction function = CalcFunction::Sum;
    QString resetGroup;  // calc: starts again at each header of this group

    // Regions hold elements; subreports hold a whole child report.
    std::vector<std::unique_ptr<Element>> children;
    std::unique_ptr<Design> subreport;
    bool keepTogether = false;  // regions always do; subreports when they fit a page

    Mm100 right() const { return left + width; }
    Mm100 bottom() const { return top + height; }
    bool isText() const;
};

enum class BandType {
    Title,
    PageHeader,
    GroupHeader,
    GroupFooter,
    ColumnHeader,
    Detail,
    ColumnFooter,
    PageFooter,
    Summary
};

struct Band {
    BandType type = BandType::Detail;
    QString name;
    Mm100 height = 0;
    bool canGrow = true;
    bool visible = true;
    QString beforePrint;
    int maxPerPage = 0;    // detail: at most this many per page (0: no cap)
    bool newPage = false;  // summary: starts on a new page
    std::vector<std::unique_ptr<Element>> elements;

    bool hasSubreport() const;
};

struct Group {
    QString name;
    QString field;
    bool newPage = false;        // each group starts on a new page
    bool reprintHeader = false;  // header again at the top of each following page
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
};

enum class ColumnOrder { DownThenAcross, AcrossThenDown };

struct PageSetup {
    Mm100 width = 21000, height = 29700;
    Mm100 marginLeft = 635, marginTop = 635, marginRight = 635, marginBottom = 635;
    int columns = 1;
    Mm100 columnWidth = 0;           // 0: the printable width divided by the columns
    std::vector<Mm100> columnLefts;  // from the left margin; empty: side by side
    ColumnOrder order = ColumnOrder::DownThenAcross;

    Mm100 printableWidth() const { return width - marginLeft - marginRight; }
    Mm100 effectiveColumnWidth() const;
    Mm100 columnLeft(int column) const;
};

// A report or a subreport's child report: page set-up, bands and groups.
struct Design {
    QString name;
    QString title;  // the document title of PDFs and archives
    QString pipeline;
    QString beforePrint;
    PageSetup page;
    std::unique_ptr<Band> titleBand, pageHeader, columnHeader, detail, columnFooter, pageFooter, summary;
    std::vector<Group> groups;

    // Elements and bands by name, through regions and subreports.
    Element* element(const QString& name) const;
    Band* band(const QString& name) const;
    // Rebuild the name index after elements were added or removed.
    void reindex();
    // Every band of this report, in print order (not those of subreports).
    std::vector<Band*> bands() const;

private:
    QHash<QString, Element*> elementIndex_;
    QHash<QString, Band*> bandIndex_;
    void indexInto(QHash<QString, Element*>& elements, QHash<QString, Band*>& bands) const;
};

}  // namespace norva::report
