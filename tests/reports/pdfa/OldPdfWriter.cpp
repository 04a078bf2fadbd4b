// A PDF written as the report engine wrote it before PDF/A: a plain PDF 1.4
// writer, its own document information only, and a half-transparent fill
// (a colour a design may ask for). The PDF/A checker must refuse it.
//   pdfa_old_writer OUT.pdf
#include <cstdio>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pdfa_old_writer OUT.pdf\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setTitle(QStringLiteral("Report"));
    writer.setCreator(QStringLiteral("norva report engine"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "pdfa_old_writer: cannot write %s\n", argv[1]);
        return 1;
    }
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    painter.drawText(200, 400, QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    painter.fillRect(QRect(200, 600, 2000, 400), QColor(192, 192, 192, 128));
    return painter.end() ? 0 : 1;
}
