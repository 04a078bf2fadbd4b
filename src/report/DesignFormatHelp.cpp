/*
 * Supplies the reference text for the JSON design format as one constant string, with no input and
 * no state. The keys, defaults and limits it describes are enforced separately, by the reader in
 * DesignJson.cpp, and nothing in the code ties the two together. A key added to an allow() list
 * there, a new choice() name or a changed default therefore has to be written here by hand as
 * well.
 */
#include "report/DesignJson.h"

namespace norva::report {

// The text contains %1 and %2 as part of what it explains, so it must be shown as it is: calling
// arg() on the result would replace those markers. It also contains an accented letter in the
// default page text, so this source has to stay in the encoding the compiler is told to read.
QString designFormatHelp() {
    // A raw literal keeps each line break, space and quote as typed, so the indentation below is
    // what the reader sees and a comment placed inside would be printed. The literal ends at the
    // first closing parenthesis directly followed by a double quote, so that pair must not occur
    // in the text; the reverse order, as after lblTotal, is harmless. The sample at the end fits
    // the default margins: landscape A4 is 297 mm wide, less 6.35 mm on each side leaves 284.3 mm,
    // and its page number ends at 240 + 40 = 280 mm.
    return QStringLiteral(R"(DESIGN FILE FORMAT (JSON)

Lengths are millimetres, font sizes and pen widths points, colours "#rrggbb"
or "none". Unknown keys are errors, so a misspelt key never passes silently;
every error names its place, e.g.  bands[2].elements[4] ("lblTotal"): ...

Report (also the "report" of a subreport):
  "name", "title" (document title of PDF and archive), "pipeline" (the data
  the detail walks), "beforePrint" (handler run when generation starts),
  "page": {"paper": "A4"|"Letter"|"custom", "orientation": "portrait"|
           "landscape", "width", "height", "margins": number or
           {"left","top","right","bottom"}, "columns", "columnWidth",
           "columnLefts": [mm from the left margin, ...],
           "columnOrder": "down" (fill a column, then the next) | "across"}
      A subreport's page defaults to its element's width with no margins.
  "bands": [band, ...]   one of each type at most
  "groups": [{"name", "field", "newPage", "reprintHeader",
              "header": band, "footer": band}, ...]   outermost first

Band: {"type": "title"|"pageHeader"|"columnHeader"|"detail"|"columnFooter"|
       "pageFooter"|"summary", "name", "height", "canGrow" (default true),
       "visible", "beforePrint" (handler), "maxPerPage" (detail: cap per
       page), "newPage" (summary: on a page of its own), "elements": [...]}

Element, common keys: "type", "name", "left", "top", "width", "height",
  "visible", "onPrint" (handler run just before it prints), "shiftBelow"
  (name of a sibling: this element moves down by as much as that one grows,
  and after a subreport follows it onto the page where it ends).
  label           "text", "font": {"family","size","bold","italic","underline"},
                  "color", "align": "left"|"center"|"right", "wordWrap",
                  "autoSize" (as wide as the text; right-aligned grows left),
                  "minFontSize" (points: the font shrinks down to this size
                  so the text fits its width; with "wordWrap" the text wraps
                  first and shrinks only so no word is broken). A text that
                  still does not fit is printed whole, never clipped, and
                  named by the fit check (--check-fit).
  dataText        as label with "field" instead of "text", "format"
                  (numbers "#,0.00;-#,0.00", dates "dd/mm/yyyy hh:nn:ss"),
                  "blankWhenZero"
  systemVariable  "variable": "printDate"|"pageNumber"|"pageCount"|"pageNofM",
                  "format" (printDate: a date picture; pageNofM: a text
                  with %1 for the page and %2 for the count,
                  default "Página %1 de %2")
  calc            "function": "sum"|"count", "field", "resetGroup",
                  "format", "blankWhenZero": the running value over the
                  detail rows of its own (sub)report
  shape           "pen", "penWidth" (0: hairline), "fill", "stretch" (takes
                  the height of its band or region)
  line            "orientation": "horizontal"|"vertical", "pen", "penWidth",
                  "stretch"
  image           "file" (relative to the design file), "keepAspect",
                  "center"
  region          "pen", "fill", "elements": [...]: grows with its
                  contents and never splits across pages
  subreport       "keepTogether", "report": {...}: a child report with its
                  own page set-up and columns; it fills the rest of the
                  page, then goes on on the next page

Layout rules: each column of a report opens with its column header; open
group headers with "reprintHeader" print again at the top of each
following page; a group header is not left alone at the bottom of a page;
a band taller than a whole page is printed from the top of a fresh page and
cut at its bottom margin; "keepTogether" subreports that do not fit where
they start move to the next page once, then split if they must.

Example:
  {"name": "list", "pipeline": "rows", "page": {"orientation": "landscape"},
   "bands": [
    {"type": "pageHeader", "height": 10, "elements": [
      {"type": "label", "left": 0, "top": 0, "width": 80, "height": 6,
       "text": "Rows", "font": {"size": 14, "bold": true}}]},
    {"type": "detail", "height": 5, "elements": [
      {"type": "dataText", "field": "NAME", "left": 0, "top": 0,
       "width": 60, "height": 4}]},
    {"type": "pageFooter", "height": 6, "elements": [
      {"type": "systemVariable", "variable": "pageNofM", "left": 240,
       "top": 1, "width": 40, "height": 4, "align": "right"}]}]}
)");
}

}  // namespace norva::report
