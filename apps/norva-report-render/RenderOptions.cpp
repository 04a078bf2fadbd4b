#include "RenderOptions.h"

#include <stdexcept>

#include "CommandLine.h"

namespace {

[[noreturn]] void refuse(const QString& message) { throw std::invalid_argument(message.toStdString()); }

}  // namespace

QString renderUsage() {
    return QStringLiteral(
        "Usage: norva-report-render DESIGN.json --data NAME=FILE [--data NAME=FILE ...]\n"
        "                           (--pdf OUT.pdf | --png OUT_BASE [--dpi N] | --archive OUT.raf)\n"
        "                           [--print-date yyyy-mm-ddThh:mm:ss] [--check-fit]\n"
        "\n"
        "Lays out a report design over data files and writes it as a PDF, as one PNG per page\n"
        "(OUT_BASE-1.png, ...) or as an archive the report viewer opens again. Several outputs\n"
        "may be asked for at once.\n"
        "\n"
        "  --data NAME=FILE   rows for the pipeline NAME, from FILE.csv (first line: field names,\n"
        "                     \",\" or \";\" between fields) or FILE.json (a list of objects).\n"
        "                     Whole numbers read as integers, 1.5 as a decimal, yyyy-mm-dd and\n"
        "                     yyyy-mm-ddThh:mm:ss as dates, empty fields as NULL.\n"
        "  --print-date       the date and time \"printDate\" shows (default: now)\n"
        "  --check-fit        exit with status 3 when a text does not fit its box (the output is\n"
        "                     still written; every such text is listed on standard error either way)\n"
        "  --help             this text and the design file format\n"
        "\n"
        "Handlers named in the design are not run here: the tool shows the layout as designed.\n");
}

RenderOptions parseRenderOptions(const QStringList& args) {
    RenderOptions o;
    QStringList given;
    auto value = [&](qsizetype& i) {
        if (i + 1 >= args.size()) refuse(QStringLiteral("%1 precisa de um valor").arg(args[i]));
        // --data is the one option that is given once per pipeline.
        if (args[i] != QLatin1String("--data")) {
            if (given.contains(args[i])) refuse(QStringLiteral("%1 foi informado mais de uma vez").arg(args[i]));
            given << args[i];
        }
        return args[++i];
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--check-fit")) {
            o.checkFit = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--data")) {
            const QString binding = value(i);
            const qsizetype eq = binding.indexOf(QLatin1Char('='));
            if (eq <= 0 || eq == binding.size() - 1)
                refuse(QStringLiteral("--data precisa de NAME=FILE (o nome do pipeline e o arquivo), não \"%1\"")
                           .arg(binding));
            o.data.emplace_back(binding.left(eq), binding.mid(eq + 1));
        } else if (a == QLatin1String("--pdf")) {
            o.pdf = value(i);
        } else if (a == QLatin1String("--png")) {
            o.pngBase = value(i);
        } else if (a == QLatin1String("--archive")) {
            o.archive = value(i);
        } else if (a == QLatin1String("--dpi")) {
            o.dpi = int(norva::apps::integerInRange("--dpi", value(i).toStdString(), 10, 1200));
        } else if (a == QLatin1String("--print-date")) {
            o.printTime = QDateTime::fromString(value(i), Qt::ISODate);
            if (!o.printTime.isValid())
                refuse(QStringLiteral("--print-date precisa de uma data e hora aaaa-mm-ddThh:mm:ss, não \"%1\"")
                           .arg(args[i]));
        } else if (a.startsWith(QLatin1String("--"))) {
            refuse(QStringLiteral("opção desconhecida: %1").arg(a));
        } else if (o.design.isEmpty()) {
            o.design = a;
        } else {
            refuse(QStringLiteral("um arquivo de desenho por vez: \"%1\" e \"%2\"").arg(o.design, a));
        }
    }
    if (o.help) return o;
    if (o.design.isEmpty()) refuse(QStringLiteral("informe o arquivo de desenho (DESIGN.json)"));
    if (o.pdf.isEmpty() && o.pngBase.isEmpty() && o.archive.isEmpty())
        refuse(QStringLiteral("escolha onde gravar: --pdf, --png ou --archive"));
    return o;
}
