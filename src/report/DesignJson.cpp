#include "report/DesignJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "report/InputFile.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

// Reads one JSON object, knowing where it sits so every error names it, and
// refusing keys it does not know so a misspelt key is not silently ignored.
class Reader {
public:
    Reader(const QJsonObject& obj, QString path, const QDir& dir) : obj_(obj), path_(std::move(path)), dir_(dir) {}

    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(QStringLiteral("%1: %2").arg(path_.isEmpty() ? QStringLiteral("design") : path_, what));
    }
    QString at(const QString& key) const { return path_.isEmpty() ? key : path_ + QLatin1Char('.') + key; }

    void allow(std::initializer_list<const char*> keys) const {
        QSet<QString> known;
        for (const char* k : keys) known.insert(QLatin1String(k));
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!known.contains(it.key())) fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
    bool has(const char* key) const { return obj_.contains(QLatin1String(key)); }
    QJsonValue raw(const char* key) const { return obj_.value(QLatin1String(key)); }

    QString string(const char* key, const QString& fallback = {}, bool required = false) const {
        const QJsonValue v = raw(key);
        if (v.isUndefined()) {
            if (required) fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isString()) fail(QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }
    double number(const char* key, double fallback, bool required = false) const {
        const QJsonValue v = raw(key);
        if (v.isUndefined()) {
            if (required) fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isDouble()) fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }
    Mm100 mm(const char* key, Mm100 fallback = 0, bool required = false) const {
        const double v = number(key, unitsToMm(fallback), required);
        if (v < 0) fail(QStringLiteral("\"%1\" must not be negative").arg(QLatin1String(key)));
        return mmToUnits(v);
    }
    bool boolean(const char* key, bool fallback) const {
        const QJsonValue v = raw(key);
        if (v.isUndefined()) return fallback;
        if (!v.isBool()) fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }
    QRgb color(const char* key, QRgb fallback) const {
        const QJsonValue v = raw(key);
        if (v.isUndefined()) return fallback;
        if (v.isNull() || v.toString() == QLatin1String("none")) return 0;
        const QColor c = QColor::fromString(v.toString());
        if (!v.isString() || !c.isValid())
            fail(QStringLiteral("\"%1\" is not a colour (use \"#rrggbb\" or \"none\")").arg(QLatin1String(key)));
        return c.rgba();
    }
    template <typename E>
    E choice(const char* key, std::initializer_list<std::pair<const char*, E>> options, E fallback) const {
        const QString s = string(key);
        if (s.isEmpty() && !has(key)) return fallback;
        for (const auto& [name, value] : options)
            if (s == QLatin1String(name)) return value;
        QStringList names;
        for (const auto& o : options) names << QLatin1String(o.first);
        fail(QStringLiteral("\"%1\" is \"%2\", expected one of: %3")
                 .arg(QLatin1String(key), s, names.join(QStringLiteral(", "))));
    }
    Reader object(const char* key) const {
        const QJsonValue v = raw(key);
        if (!v.isObject()) fail(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
        return Reader(v.toObject(), at(QLatin1String(key)), dir_);
    }
    std::vector<Reader> array(const char* key) const {
        std::vector<Reader> out;
        const QJsonValue v = raw(key);
        if (v.isUndefined()) return out;
        if (!v.isArray()) fail(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            const QString where = QStringLiteral("%1[%2]").arg(at(QLatin1String(key))).arg(i);
            if (!a[i].isObject()) throw ReportError(where + QStringLiteral(": must be an object"));
            Reader r(a[i].toObject(), where, dir_);
            const QString name = a[i].toObject().value(QLatin1String("name")).toString();
            if (!name.isEmpty()) r.path_ += QStringLiteral(" (\"%1\")").arg(name);
            out.push_back(r);
        }
        return out;
    }
    const QDir& dir() const { return dir_; }

private:
    QJsonObject obj_;
    QString path_;
    QDir dir_;
};

std::unique_ptr<Design> readDesign(const Reader& r, Mm100 defaultWidth);

FontSpec readFont(const Reader& r) {
    r.allow({"family", "size", "bold", "italic", "underline"});
    FontSpec f;
    f.family = r.string("family", f.family);
    const double size = r.number("size", 10);
    if (size <= 0 || size > 500) r.fail(QStringLiteral("\"size\" must be between 0 and 500 points"));
    f.centiPoints = static_cast<int>(std::lround(size * 100));
    f.bold = r.boolean("bold", false);
    f.italic = r.boolean("italic", false);
    f.underline = r.boolean("underline", false);
    return f;
}

void readPen(const Reader& r, Element& e, QRgb defaultPen) {
    e.penColor = r.color("pen", defaultPen);
    const double points = r.number("penWidth", 0);
    if (points < 0) r.fail(QStringLiteral("\"penWidth\" must not be negative"));
    e.penWidth = static_cast<Mm100>(std::lround(pointsToUnits(points)));
    e.fillColor = r.color("fill", 0);
}

void readText(const Reader& r, Element& e) {
    e.font = r.has("font") ? readFont(r.object("font")) : FontSpec{};
    e.color = r.color("color", 0xff000000);
    e.align = r.choice<HAlign>("align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
                               HAlign::Left);
    e.format = r.string("format");
    e.wordWrap = r.boolean("wordWrap", false);
    e.autoSize = r.boolean("autoSize", false);
    e.blankWhenZero = r.boolean("blankWhenZero", false);
    if (r.has("minFontSize")) {
        const double floor = r.number("minFontSize", 0);
        if (floor <= 0) r.fail(QStringLiteral("\"minFontSize\" must be greater than zero"));
        if (floor > e.font.points())
            r.fail(QStringLiteral("\"minFontSize\" (%1 pt) is above the font size (%2 pt)")
                       .arg(floor)
                       .arg(e.font.points()));
        e.minCentiPoints = static_cast<int>(std::lround(floor * 100));
    }
}

std::unique_ptr<Element> readElement(const Reader& r) {
    auto e = std::make_unique<Element>();
    e->type = r.choice<ElementType>("type",
                                    {{"label", ElementType::Label},
                                     {"dataText", ElementType::DataText},
                                     {"shape", ElementType::Shape},
                                     {"line", ElementType::Line},
                                     {"image", ElementType::Image},
                                     {"systemVariable", ElementType::SystemVariable},
                                     {"calc", ElementType::Calc},
                                     {"region", ElementType::Region},
                                     {"subreport", ElementType::SubReport}},
                                    ElementType::Label);
    if (!r.has("type")) r.fail(QStringLiteral("missing \"type\""));
    e->name = r.string("name");
    e->left = r.mm("left");
    e->top = r.mm("top");
    e->width = r.mm("width");
    e->height = r.mm("height");
    e->visible = r.boolean("visible", true);
    e->onPrint = r.string("onPrint");
    e->shiftBelow = r.string("shiftBelow");
    switch (e->type) {
        case ElementType::Label:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "text",
                     "font", "color", "align", "format", "wordWrap", "autoSize", "blankWhenZero", "minFontSize",
                     "onlyWhenRepeated"});
            readText(r, *e);
            e->text = r.string("text");
            e->onlyWhenRepeated = r.boolean("onlyWhenRepeated", false);
            break;
        case ElementType::DataText:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "field",
                     "font", "color", "align", "format", "wordWrap", "autoSize", "blankWhenZero", "minFontSize"});
            readText(r, *e);
            e->field = r.string("field", {}, true);
            break;
        case ElementType::SystemVariable:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "variable",
                     "font", "color", "align", "format", "autoSize", "minFontSize"});
            readText(r, *e);
            e->variable = r.choice<SystemVariable>("variable",
                                                   {{"printDate", SystemVariable::PrintDate},
                                                    {"pageNumber", SystemVariable::PageNumber},
                                                    {"pageCount", SystemVariable::PageCount},
                                                    {"pageNofM", SystemVariable::PageNofM}},
                                                   SystemVariable::PageNumber);
            break;
        case ElementType::Calc:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "field",
                     "function", "resetGroup", "font", "color", "align", "format", "autoSize", "blankWhenZero",
                     "minFontSize"});
            readText(r, *e);
            e->function = r.choice<CalcFunction>(
                "function", {{"sum", CalcFunction::Sum}, {"count", CalcFunction::Count}}, CalcFunction::Sum);
            e->field = r.string("field", {}, e->function == CalcFunction::Sum);
            e->resetGroup = r.string("resetGroup");
            break;
        case ElementType::Shape:
        case ElementType::Line:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "pen",
                     "penWidth", "fill", "stretch", "orientation"});
            readPen(r, *e, 0xff000000);
            e->stretch = r.boolean("stretch", false);
            e->vertical = r.choice<bool>("orientation", {{"horizontal", false}, {"vertical", true}}, false);
            break;
        case ElementType::Image: {
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "file",
                     "keepAspect", "center"});
            e->keepAspect = r.boolean("keepAspect", true);
            e->center = r.boolean("center", true);
            const QString file = r.string("file");
            if (!file.isEmpty() && !e->image.load(r.dir().filePath(file)))
                r.fail(QStringLiteral("cannot read image \"%1\"").arg(file));
            break;
        }
        case ElementType::Region:
            r.allow({"type", "name", "left", "top", "width", "height", "visible", "onPrint", "shiftBelow", "pen",
                     "penWidth", "fill", "stretch", "elements"});
            readPen(r, *e, 0);
            e->stretch = r.boolean("stretch", false);
            e->keepTogether = true;
            for (const Reader& child : r.array("elements")) e->children.push_back(readElement(child));
            break;
        case ElementType::SubReport:
            r.allow(
                {"type", "name", "left", "top", "width", "height", "visible", "shiftBelow", "keepTogether", "report"});
            e->keepTogether = r.boolean("keepTogether", false);
            if (!r.has("report")) r.fail(QStringLiteral("missing \"report\""));
            e->subreport = readDesign(r.object("report"), e->width);
            break;
    }
    // A text box without width shows nothing of its text, however short.
    if (e->isText() && !e->autoSize && e->width <= 0)
        r.fail(QStringLiteral("\"width\" must be greater than zero for a text (or set \"autoSize\")"));
    return e;
}

std::unique_ptr<Band> readBand(const Reader& r, BandType type) {
    r.allow({"type", "name", "height", "canGrow", "visible", "beforePrint", "maxPerPage", "newPage", "elements"});
    auto band = std::make_unique<Band>();
    band->type = type;
    band->name = r.string("name");
    band->height = r.mm("height", 0, true);
    band->canGrow = r.boolean("canGrow", true);
    band->visible = r.boolean("visible", true);
    band->beforePrint = r.string("beforePrint");
    band->maxPerPage = static_cast<int>(r.number("maxPerPage", 0));
    if (band->maxPerPage < 0) r.fail(QStringLiteral("\"maxPerPage\" must not be negative"));
    band->newPage = r.boolean("newPage", false);
    for (const Reader& er : r.array("elements")) {
        auto e = readElement(er);
        if (e->type == ElementType::SubReport && (type == BandType::PageHeader || type == BandType::PageFooter))
            er.fail(QStringLiteral("a page header or footer cannot hold a subreport"));
        band->elements.push_back(std::move(e));
    }
    return band;
}

PageSetup readPage(const Reader& r, Mm100 defaultWidth) {
    r.allow(
        {"paper", "orientation", "width", "height", "margins", "columns", "columnWidth", "columnLefts", "columnOrder"});
    PageSetup p;
    const QString paper = r.string("paper", QStringLiteral("A4"));
    if (paper == QLatin1String("A4")) {
        p.width = 21000;
        p.height = 29700;
    } else if (paper == QLatin1String("Letter")) {
        p.width = 21590;
        p.height = 27940;
    } else if (paper != QLatin1String("custom")) {
        r.fail(QStringLiteral("\"paper\" is \"%1\", expected A4, Letter or custom").arg(paper));
    }
    if (r.choice<bool>("orientation", {{"portrait", false}, {"landscape", true}}, false)) std::swap(p.width, p.height);
    if (defaultWidth > 0 && !r.has("width")) p.width = defaultWidth;
    p.width = r.mm("width", p.width);
    p.height = r.mm("height", p.height);
    if (r.has("margins")) {
        if (r.raw("margins").isDouble()) {
            p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = r.mm("margins");
        } else {
            Reader m = r.object("margins");
            m.allow({"left", "top", "right", "bottom"});
            p.marginLeft = m.mm("left", p.marginLeft);
            p.marginTop = m.mm("top", p.marginTop);
            p.marginRight = m.mm("right", p.marginRight);
            p.marginBottom = m.mm("bottom", p.marginBottom);
        }
    } else if (defaultWidth > 0) {
        p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 0;
    }
    if (p.marginLeft + p.marginRight >= p.width || p.marginTop + p.marginBottom >= p.height)
        r.fail(QStringLiteral("the margins leave no room on the page"));
    p.columns = static_cast<int>(r.number("columns", 1));
    if (p.columns < 1 || p.columns > 100) r.fail(QStringLiteral("\"columns\" must be between 1 and 100"));
    p.columnWidth = r.mm("columnWidth");
    const QJsonValue lefts = r.raw("columnLefts");
    if (!lefts.isUndefined()) {
        if (!lefts.isArray()) r.fail(QStringLiteral("\"columnLefts\" must be a list of numbers"));
        for (const QJsonValue& v : lefts.toArray()) {
            if (!v.isDouble()) r.fail(QStringLiteral("\"columnLefts\" must be a list of numbers"));
            p.columnLefts.push_back(mmToUnits(v.toDouble()));
        }
    }
    p.order = r.choice<ColumnOrder>("columnOrder",
                                    {{"down", ColumnOrder::DownThenAcross}, {"across", ColumnOrder::AcrossThenDown}},
                                    ColumnOrder::DownThenAcross);
    return p;
}

const std::initializer_list<std::pair<const char*, BandType>> kBandTypes = {
    {"title", BandType::Title},    {"pageHeader", BandType::PageHeader},     {"columnHeader", BandType::ColumnHeader},
    {"detail", BandType::Detail},  {"columnFooter", BandType::ColumnFooter}, {"pageFooter", BandType::PageFooter},
    {"summary", BandType::Summary}};

std::unique_ptr<Band>& slotOf(Design& d, BandType t) {
    switch (t) {
        case BandType::Title: return d.titleBand;
        case BandType::PageHeader: return d.pageHeader;
        case BandType::ColumnHeader: return d.columnHeader;
        case BandType::ColumnFooter: return d.columnFooter;
        case BandType::PageFooter: return d.pageFooter;
        case BandType::Summary: return d.summary;
        default: return d.detail;
    }
}

// Deeper than any report needs; past it, laying out a design costs time
// that grows with every level, so a design this deep is refused as written.
constexpr int kMaxSubreportDepth = 16;

// The subreports being read, outermost first.
class NestingLevel {
public:
    explicit NestingLevel(const Reader& r) {
        if (depth() > kMaxSubreportDepth)
            r.fail(QStringLiteral("subreports are nested more than %1 levels deep").arg(kMaxSubreportDepth));
        ++depth();
    }
    ~NestingLevel() { --depth(); }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    static int& depth() {
        thread_local int level = 0;
        return level;
    }
};

std::unique_ptr<Design> readDesign(const Reader& r, Mm100 defaultWidth) {
    const NestingLevel level(r);
    r.allow({"name", "title", "pipeline", "beforePrint", "page", "bands", "groups"});
    auto d = std::make_unique<Design>();
    d->name = r.string("name");
    d->title = r.string("title");
    d->pipeline = r.string("pipeline");
    d->beforePrint = r.string("beforePrint");
    if (r.has("page"))
        d->page = readPage(r.object("page"), defaultWidth);
    else if (defaultWidth > 0)
        d->page = readPage(Reader(QJsonObject(), r.at(QStringLiteral("page")), r.dir()), defaultWidth);
    for (const Reader& br : r.array("bands")) {
        if (!br.has("type")) br.fail(QStringLiteral("missing \"type\""));
        const BandType t = br.choice<BandType>("type", kBandTypes, BandType::Detail);
        std::unique_ptr<Band>& slot = slotOf(*d, t);
        if (slot) br.fail(QStringLiteral("a report has only one band of this type"));
        slot = readBand(br, t);
    }
    for (const Reader& gr : r.array("groups")) {
        gr.allow({"name", "field", "newPage", "reprintHeader", "header", "footer"});
        Group g;
        g.name = gr.string("name");
        g.field = gr.string("field", {}, true);
        g.newPage = gr.boolean("newPage", false);
        g.reprintHeader = gr.boolean("reprintHeader", false);
        if (gr.has("header")) g.header = readBand(gr.object("header"), BandType::GroupHeader);
        if (gr.has("footer")) g.footer = readBand(gr.object("footer"), BandType::GroupFooter);
        d->groups.push_back(std::move(g));
    }
    return d;
}

}  // namespace

std::unique_ptr<Design> parseDesign(const QByteArray& json, const QDir& baseDir) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = static_cast<int>(json.left(error.offset).count('\n')) + 1;
        throw ReportError(QStringLiteral("design: line %1: %2").arg(line).arg(error.errorString()));
    }
    if (!doc.isObject()) throw ReportError(QStringLiteral("design: the file must hold one JSON object"));
    auto design = readDesign(Reader(doc.object(), QString(), baseDir), 0);
    design->reindex();
    return design;
}

std::unique_ptr<Design> loadDesign(const QString& path) {
    const QByteArray bytes = readInputFile(path, kDesignFileLimit);
    try {
        return parseDesign(bytes, QFileInfo(path).absoluteDir());
    } catch (const ReportError& e) {
        throw ReportError(path + QStringLiteral(": ") + e.message());
    }
}

}  // namespace norva::report
