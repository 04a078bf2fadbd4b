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
        "                           [--print-date yyyy-mm-ddThh:mm:ss] [--check-fit] [--verbose]\n"
        "       norva-report-render --help | --version\n"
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
        "  --verbose          \"N page(s)\" even when standard output is not a terminal\n"
        "  --help             this text and the design file format\n"
        "  --version          the program's version\n"
        "Every option with a value takes --option VALUE and --option=VALUE.\n"
        "Exit status: 0 written, 1 error (nothing half-written is left), 2 command line that cannot be\n"
        "used (the option is named), 3 written with texts cut (--check-fit).\n"
        "\n"
        "Handlers named in the design are not run here: the tool shows the layout as designed.\n");
}

RenderOptions parseRenderOptions(const QStringList& words) {
    RenderOptions o;
    QStringList given;
    std::vector<std::string> texts;
    for (const QString& w : words) texts.push_back(w.toStdString());
    norva::apps::Arguments args(texts);
    auto value = [&](const QString& option) {
        const QString text = QString::fromStdString(args.value());
        // --data is the one option that is given once per pipeline.
        if (option != QLatin1String("--data")) {
            if (given.contains(option)) refuse(QStringLiteral("%1 foi informado mais de uma vez").arg(option));
            given << option;
        }
        return text;
    };
    while (!args.done()) {
        const QString a = QString::fromStdString(args.next());
        bool* flag = a == QLatin1String("--check-fit")                          ? &o.checkFit
                     : a == QLatin1String("--help") || a == QLatin1String("-h") ? &o.help
                     : a == QLatin1String("--version")                          ? &o.version
                     : a == QLatin1String("--verbose")                          ? &o.verbose
                                                                                : nullptr;
        if (flag) {
            args.noValue();
            *flag = true;
        } else if (a == QLatin1String("--data")) {
            const QString binding = value(a);
            const qsizetype eq = binding.indexOf(QLatin1Char('='));
            if (eq <= 0 || eq == binding.size() - 1)
                refuse(QStringLiteral("--data precisa de NAME=FILE (o nome do pipeline e o arquivo), não \"%1\"")
                           .arg(binding));
            o.data.emplace_back(binding.left(eq), binding.mid(eq + 1));
        } else if (a == QLatin1String("--pdf")) {
            o.pdf = value(a);
        } else if (a == QLatin1String("--png")) {
            o.pngBase = value(a);
        } else if (a == QLatin1String("--archive")) {
            o.archive = value(a);
        } else if (a == QLatin1String("--dpi")) {
            o.dpi = int(norva::apps::integerInRange("--dpi", value(a).toStdString(), 10, 1200));
        } else if (a == QLatin1String("--print-date")) {
            const QString text = value(a);
            o.printTime = QDateTime::fromString(text, Qt::ISODate);
            if (!o.printTime.isValid())
                refuse(QStringLiteral("--print-date precisa de uma data e hora aaaa-mm-ddThh:mm:ss, não \"%1\"")
                           .arg(text));
        } else if (a.startsWith(QLatin1String("--"))) {
            refuse(QStringLiteral("opção desconhecida: %1").arg(a));
        } else if (o.design.isEmpty()) {
            o.design = a;
        } else {
            refuse(QStringLiteral("um arquivo de desenho por vez: \"%1\" e \"%2\"").arg(o.design, a));
        }
    }
    if (o.help || o.version) return o;
    if (o.design.isEmpty()) refuse(QStringLiteral("informe o arquivo de desenho (DESIGN.json)"));
    if (o.pdf.isEmpty() && o.pngBase.isEmpty() && o.archive.isEmpty())
        refuse(QStringLiteral("escolha onde gravar: --pdf, --png ou --archive"));
    return o;
}
