// Archives are kept for years: one written by the first archive format
// (tests/report/data/archive-v1.raf, three pages of the render tool's
// chamber design) must open with every later reader.
#include <gtest/gtest.h>

#include "report/Output.h"

namespace norva::report {
namespace {

QStringList textsOn(const Page& page)
{
    QStringList texts;
    for (const DrawOp& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op))
            texts << t->text;
    return texts;
}

TEST(ArchiveFormat, TheFirstFormatStillOpens)
{
    const Document doc = readArchive(QStringLiteral(NORVA_TEST_DATA_DIR "/data/archive-v1.raf"));
    EXPECT_EQ(doc.title, QString::fromUtf8("Registro de pH em Meias Carcaças"));
    ASSERT_EQ(doc.pages.size(), 3u);
    const struct {
        int page;
        const char* text;
    } expected[] = {{0, "CAMARA 01"}, {0, "Página 1 de 3"}, {1, "CAMARA 02 \"MATURAÇÃO\""}, {2, "Página 3 de 3"}};
    for (const auto& e : expected)
        EXPECT_TRUE(textsOn(doc.pages[size_t(e.page)]).contains(QString::fromUtf8(e.text)))
            << "page " << e.page + 1 << ": " << e.text;
    for (const Page& page : doc.pages) {
        EXPECT_EQ(page.width, doc.pages.front().width);
        EXPECT_GT(page.ops.size(), 5u);
    }
}

}  // namespace
}  // namespace norva::report
