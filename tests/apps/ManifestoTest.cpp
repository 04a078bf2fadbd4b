// manifest.csv's fields as spreadsheets read them: a text that a
// spreadsheet would take for a formula stays text.
#include <gtest/gtest.h>

#include "Manifesto.h"

namespace norva::r10ph {
namespace {

TEST(Manifesto, FieldsThatASpreadsheetWouldRunAreQuotedAsText) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"ABATE BOVINOS", "ABATE BOVINOS"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+5", "\"'+5\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tTAB", "\"'\tTAB\""},
        {"a,b", "\"a,b\""},
        {"a \"b\"", "\"a \"\"b\"\"\""},
        {"linha\nnova", "\"linha\nnova\""},
        {"10", "10"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(campoCsv(QString::fromUtf8(c.text)), QByteArray(c.written));
        // What is written reads back as the apostrophe and the text.
        bool ok = false;
        const auto back = camposCsv(campoCsv(QString::fromUtf8(c.text)), ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(back.size(), 1u);
        const QString expected = QString::fromUtf8(c.text);
        EXPECT_EQ(back[0], QByteArray("=+-@\t").contains(c.text[0]) && c.text[0] ? "'" + expected : expected);
    }
}

}  // namespace
}  // namespace norva::r10ph
