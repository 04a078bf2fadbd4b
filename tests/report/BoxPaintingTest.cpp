// Boxes and lines go out gathered into a few paths: what may be gathered
// must still stack as the page's operations say.
#define POINTERHOLDER_TRANSITION 4

#include <gtest/gtest.h>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "report/Output.h"
#include "report/PagePainter.h"

namespace norva::report::test {
namespace {

constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kGrey = 0xffc0c0c0;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kNone = 0;

// 20 x 20 mm at 10 pixels per mm: a unit of the model is a tenth of a pixel.
Page page(std::vector<DrawOp> ops) {
    Page p;
    p.width = 2000;
    p.height = 2000;
    p.ops = std::move(ops);
    return p;
}

RectOp fill(QRect box, QRgb colour) { return RectOp{box, kNone, 0, colour, {}}; }
RectOp outline(QRect box, QRgb colour, Mm100 width) { return RectOp{box, colour, width, kNone, {}}; }

QImage painted(const Page& p) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, p, QtTextMeasurer::shared(), 10.0);
    painter.end();
    return image;
}

// A point of the model (hundredths of a mm) on the picture.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x / 10, y / 10) | 0xff000000; }

TEST(BoxPainting, GatheredBoxesStackAsThePageDrawsThem) {
    // A text after a fill shows over it.
    const Page text = page({fill({0, 0, 2000, 2000}, kGrey),
                            TextOp{{100, 100, 1800, 1800}, "MMMM", FontSpec{"Arial", 4000, true, false, false}}});
    const QImage withText = painted(text);
    int dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) dark += qGray(withText.pixel(x, y)) < 64;
    EXPECT_GT(dark, 100) << "the fill was drawn over the text";

    // Fills of different colours keep their order, even when the first
    // colour comes back later.
    const QImage order = painted(
        page({fill({0, 0, 1000, 1000}, kRed), fill({500, 500, 1000, 1000}, kBlue), fill({1500, 0, 400, 400}, kRed)}));
    EXPECT_EQ(at(order, 750, 750), kBlue);
    EXPECT_EQ(at(order, 250, 250), kRed);
    EXPECT_EQ(at(order, 1700, 200), kRed);

    // Overlapping fills of one colour cover their union: no hole where
    // they overlap.
    const QImage overlap = painted(
        page({fill({0, 0, 1200, 1200}, kRed), fill({400, 400, 1200, 1200}, kRed), fill({800, 800, 1200, 1200}, kRed)}));
    for (int p : {200, 600, 1000, 1400, 1800}) EXPECT_EQ(at(overlap, p, p), kRed) << p;

    // Outlines are drawn over the page's fills; a box both filled and
    // outlined covers what was drawn before it, in its place.
    const QImage borders =
        painted(page({outline({200, 200, 1000, 1000}, kBlue, 100), fill({0, 0, 2000, 2000}, kWhite),
                      fill({1300, 1300, 600, 600}, kRed), RectOp{{1400, 1400, 400, 400}, kBlue, 100, kGrey, {}}}));
    EXPECT_EQ(at(borders, 200, 700), kBlue);
    EXPECT_EQ(at(borders, 1600, 1600), kGrey);
    EXPECT_EQ(at(borders, 1320, 1320), kRed);
}

// The operators of the first page's content that stroke or fill a path.
std::vector<std::string> paintOperators(const QString& pdfPath) {
    QPDF pdf;
    pdf.processFile(QFile::encodeName(pdfPath).constData());
    Pl_Buffer buffer("content");
    QPDFPageDocumentHelper(pdf).getAllPages().front().pipeContents(&buffer);
    const std::shared_ptr<Buffer> content = buffer.getBufferSharedPointer();
    const std::string text(reinterpret_cast<const char*>(content->getBuffer()), content->getSize());
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(" \n\r\t", start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (token == "S" || token == "s" || token == "f" || token == "f*" || token == "B" || token == "B*")
            found.push_back(token);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return found;
}

TEST(BoxPainting, ATableOfCellsInOnePenIsOneStrokedPathInThePdf) {
    Page p;
    p.width = 21000;
    p.height = 29700;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 10; ++column) {
            const QRect cell(1000 + column * 1500, 1000 + row * 600, 1500, 600);
            p.ops.push_back(outline(cell, 0xff000000, 0));
            p.ops.push_back(
                TextOp{cell, QString::number(row * 10 + column), FontSpec{"Arial", 800, false, false, false}});
            if (column == 0) p.ops.push_back(LineOp{cell.bottomLeft(), cell.bottomRight(), 0xff000000, 0, {}});
        }
    Document doc;
    doc.pages.push_back(p);
    QTemporaryDir dir;
    const QString path = dir.filePath("cells.pdf");
    writePdf(doc, path, QtTextMeasurer::shared());
    // 440 shapes in one pen: one path, stroked once.
    EXPECT_EQ(paintOperators(path), std::vector<std::string>{"S"});
}

}  // namespace
}  // namespace norva::report::test
