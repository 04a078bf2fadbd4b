// pages_match A.pdf B.pdf: whether two PDFs show the same pages, compared as
// pictures (a print queue's PDF printer turns text into drawn glyphs, so
// their text cannot be compared). Prints each page's difference; exit
// status 0 when every page matches, 1 when one does not, 2 on a fault.
#include <cmath>
#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

namespace {

// Pages rendered small and grey: what shows is the layout, not the font.
QStringList render(const QString& pdf, const QString& folder, const QString& prefix) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("pdftoppm", {"-r", "30", "-gray", "-png", pdf, QDir(folder).filePath(prefix)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    QStringList pages = QDir(folder).entryList({prefix + "-*.png"}, QDir::Files, QDir::Name);
    for (QString& page : pages) page = QDir(folder).filePath(page);
    return pages;
}

// Share of pixels whose grey differs by more than a quarter of the range
// after a one-pixel blur: glyph shapes differ a little, a moved or missing
// line of text a lot.
double difference(const QImage& a, const QImage& b) {
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    if (std::abs(a.width() - b.width()) > 2 || std::abs(a.height() - b.height()) > 2) return 1.0;
    auto blurred = [](const QImage& img, int x, int y) {
        int sum = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height()) {
                    sum += qGray(img.pixel(xx, yy));
                    ++n;
                }
            }
        return sum / n;
    };
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(blurred(a, x, y) - blurred(b, x, y)) > 64) ++differing;
    return double(differing) / (double(w) * h);
}

// A landscape page printed on A4 arrives on a portrait sheet, turned a
// quarter either way: such a sheet is compared turned back.
double sameSheet(const QImage& page, const QImage& sheet) {
    const bool turned = (page.width() > page.height()) != (sheet.width() > sheet.height());
    if (!turned) return difference(page, sheet);
    return std::min(difference(page, sheet.transformed(QTransform().rotate(90))),
                    difference(page, sheet.transformed(QTransform().rotate(270))));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pages_match A.pdf B.pdf\n");
        return 2;
    }
    QTemporaryDir dir;
    const QStringList a = render(QString::fromLocal8Bit(argv[1]), dir.path(), "a");
    const QStringList b = render(QString::fromLocal8Bit(argv[2]), dir.path(), "b");
    if (a.isEmpty() || b.isEmpty()) {
        std::fprintf(stderr, "pages_match: cannot render %s\n", a.isEmpty() ? argv[1] : argv[2]);
        return 2;
    }
    if (a.size() != b.size()) {
        std::printf("%lld pages against %lld\n", (long long)a.size(), (long long)b.size());
        return 1;
    }
    constexpr double kTolerance = 0.01;
    bool same = true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const double d = sameSheet(QImage(a[i]), QImage(b[i]));
        std::printf("page %lld: %.4f%s\n", (long long)i + 1, d, d > kTolerance ? "  DIFFERS" : "");
        same = same && d <= kTolerance;
    }
    return same ? 0 : 1;
}
