#include <gtest/gtest.h>

#include "report/DesignJson.h"
#include "report/ReportError.h"

namespace norva::report {
namespace {

TEST(DesignJson, ReadsANestedDesign) {
    auto d = parseDesign(R"({"name": "r", "pipeline": "p",
      "page": {"orientation": "landscape", "margins": 6.35},
      "bands": [{"type": "detail", "name": "det", "height": 3.7, "maxPerPage": 30, "elements": [
        {"type": "subreport", "name": "sub", "left": 1, "top": 0, "width": 284.3, "height": 3.7, "keepTogether": true,
         "report": {"name": "child", "pipeline": "items", "page": {"margins": {"left": 1.27}, "columns": 2,
                    "columnLefts": [0, 142.748], "columnWidth": 144.69},
           "bands": [{"type": "detail", "name": "item", "height": 3.7, "elements": [
             {"type": "region", "name": "reg", "width": 55.8, "height": 3.2, "elements": [
               {"type": "dataText", "name": "status", "field": "STATUS", "width": 55.8, "height": 3.2,
                "wordWrap": true, "align": "center", "font": {"size": 6}, "color": "#ffffff"}]}]}]}}]}]})");
    EXPECT_EQ(d->page.width, 29700);
    EXPECT_EQ(d->page.printableWidth(), 28430);
    EXPECT_EQ(d->detail->maxPerPage, 30);
    Element* sub = d->element("sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->keepTogether);
    EXPECT_EQ(sub->subreport->page.width, 28430) << "a child's page is its element's width";
    EXPECT_EQ(sub->subreport->page.columnLeft(1), 14275);
    Element* status = d->element("status");
    ASSERT_NE(status, nullptr) << "elements of subreports and regions are found by name";
    EXPECT_EQ(status->font.centiPoints, 600);
    EXPECT_EQ(status->align, HAlign::Center);
    EXPECT_EQ(status->color, qRgb(255, 255, 255));
    EXPECT_NE(d->band("item"), nullptr);
}

TEST(DesignJson, ErrorsNameThePlace) {
    struct Case {
        const char* json;
        const char* place;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"bands": [{"type": "detail", "height": 5, "elements": [{"type": "lable", "name": "x"}]}]})",
         "bands[0].elements[0] (\"x\")", "lable"},
        {R"({"bands": [{"type": "detail", "height": 5, "elements": [{"type": "dataText", "name": "d"}]}]})",
         "bands[0].elements[0] (\"d\")", "missing \"field\""},
        {R"({"bands": [{"type": "detail", "height": "tall"}]})", "bands[0]", "\"height\" must be a number"},
        {R"({"bands": [{"type": "detail"}]})", "bands[0]", "missing \"height\""},
        {R"({"bands": [{"type": "detail", "height": 5, "elements": [
            {"type": "shape", "name": "s", "fill": "#zz0000"}]}]})",
         "(\"s\")", "colour"},
        {R"({"page": {"columns": 0}})", "page", "columns"},
        {R"({"bands": [{"type": "detail", "height": 5, "colour": "red"}]})", "bands[0]", "unknown key \"colour\""},
        {R"({"groups": [{"name": "g"}]})", "groups[0] (\"g\")", "missing \"field\""},
        {R"({"bands": [{"type": "pageFooter", "height": 5, "elements": [
            {"type": "subreport", "name": "s", "report": {}}]}]})",
         "(\"s\")", "subreport"},
        {"{\"name\": \n\"x\",,}", "line 2", ""},
    };
    for (const Case& c : cases) {
        try {
            parseDesign(QByteArray(c.json));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.place))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << e.what();
        }
    }
}

}  // namespace
}  // namespace norva::report

namespace {

// A design whose detail band holds a subreport, `levels` deep.
QByteArray nested(int levels) {
    QByteArray json = R"({"bands": [{"type": "detail", "height": 5}]})";
    for (int i = 0; i < levels; ++i)
        json =
            R"({"bands": [{"type": "detail", "height": 5, "elements": [{"type": "subreport", "name": "s", "width": 50, "height": 5, "report": )" +
            json + "}]}]}";
    return json;
}

TEST(DesignJson, SubreportsNestSixteenLevelsAndNoDeeper) {
    EXPECT_NO_THROW(norva::report::parseDesign(nested(16)));
    try {
        norva::report::parseDesign(nested(17));
        FAIL() << "17 levels of subreports were accepted";
    } catch (const norva::report::ReportError& e) {
        EXPECT_NE(e.message().indexOf("nested more than 16 levels"), -1) << e.what();
    }
    EXPECT_THROW(norva::report::parseDesign(nested(200)), norva::report::ReportError);
}

}  // namespace
