// norva-host: loads the R10 module as the plant's business system does and
// opens the report, by menu or by command-line flags for scripted use.
#include <string.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>
#include <iostream>
#include <limits>
#include <optional>

#include "CommandLine.h"
#include "HostWindow.h"
#include "ModuleLoader.h"
#include "ProgramStart.h"
#include "VersaoDoPrograma.h"
#include "data/ConnectionArgument.h"

namespace {

// A connection text is given as a file name or as the text itself, by the
// rule every program shares; a file's bytes go to the module as they are.
QByteArray connectionText(const QString& arg) {
    const auto given = norva::data::ConnectionArgument::read(arg.toLocal8Bit().toStdString());
    if (!given.warning.empty()) std::cerr << "norva-host: " << given.warning << std::endl;
    return QByteArray::fromStdString(given.text);
}

struct HostOptions {
    QString mode;
    std::optional<double> company;
    std::optional<int> quitAfterMs;
};

// Throws std::invalid_argument naming the option at fault.
HostOptions checkOptions(const QCommandLineParser& cli) {
    for (const char* name : {"connect", "empresa", "open", "quit-after", "module"})
        if (cli.values(name).size() > 1)
            throw norva::apps::CommandLineError(norva::apps::CommandLineError::Kind::Repeated, std::string("--") + name,
                                                {});
    HostOptions o;
    o.mode = cli.value("open");
    if (!o.mode.isEmpty() && o.mode != "modal" && o.mode != "nonmodal")
        throw std::invalid_argument("--open aceita modal ou nonmodal, não '" + o.mode.toStdString() + "'");
    // A company code is a NUMBER(4) of the host's database.
    if (cli.isSet("empresa"))
        o.company = double(norva::apps::integerInRange("--empresa", cli.value("empresa").toStdString(), 0, 9999));
    if (cli.isSet("quit-after"))
        o.quitAfterMs = int(norva::apps::integerInRange("--quit-after", cli.value("quit-after").toStdString(), 0,
                                                        std::numeric_limits<int>::max()));
    return o;
}

bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h" || std::string(argv[i]) == "--help-all")
            return true;
    return false;
}

bool asksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version") return true;
    return false;
}

void describeOptions(QCommandLineParser& cli) {
    cli.setApplicationDescription(
        "Loads the R10 pH report module and opens the report.\n"
        "Every option with a value takes --option VALUE and --option=VALUE.\n"
        "Exit status: 0 closed normally, 1 the module or a call into it failed, 2 command line that\n"
        "cannot be used (the option is named).");
    cli.addHelpOption();
    cli.addOption({"version", "The program's version."});
    cli.addOption({"connect", "Connection text, or a file holding it.", "FILE|TEXT"});
    cli.addOption({"empresa", "Company to set after connecting.", "N"});
    cli.addOption({"open", "Open the report at start: modal or nonmodal.", "MODE"});
    cli.addOption({"quit-after", "Close everything and quit after MS milliseconds.", "MS"});
    cli.addOption({"module", "The module file (default: beside this program).", "PATH"});
}

// Qt's own window options (-style fusion, -platform xcb, -reverse, ...) are
// QApplication's to take; the host's parser is not to call them unknown.
QStringList withoutQtOptions(int argc, char** argv) {
    static const QStringList withValue = {"-style",         "-stylesheet",   "-platform",    "-platformpluginpath",
                                          "-platformtheme", "-display",      "-geometry",    "-qwindowgeometry",
                                          "-title",         "-qwindowtitle", "-qwindowicon", "-session"};
    static const QStringList flags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    QStringList words;
    for (int i = 0; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        const QString name = word.section('=', 0, 0);
        if (i > 0 && withValue.contains(name)) {
            if (!word.contains('=')) ++i;  // its value
            continue;
        }
        if (i > 0 && flags.contains(word)) continue;
        words << word;
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    norva::apps::hardenProcess();
    QCommandLineParser cli;
    describeOptions(cli);
    // The help needs no window: it is printed without a display.
    if (asksForHelp(argc, argv)) {
        QCoreApplication helpOnly(argc, argv);
        QCoreApplication::setApplicationName("norva-host");
        cli.process(helpOnly);
        return 0;
    }
    if (asksForVersion(argc, argv)) {
        std::cout << norva::apps::versaoDoPrograma("norva-host") << std::endl;
        return 0;
    }
    // Before any window: a command line that cannot be used says so
    // without a display, with the usage status.
    {
        const QStringList words = withoutQtOptions(argc, argv);
        if (!cli.parse(words)) {
            std::cerr << "norva-host: " << cli.errorText().toStdString() << std::endl;
            return norva::apps::kExitUsage;
        }
    }
    HostOptions options;
    QByteArray text;
    try {
        options = checkOptions(cli);
        if (cli.isSet("connect")) text = connectionText(cli.value("connect"));
    } catch (const std::invalid_argument& e) {
        std::cerr << "norva-host: " << e.what() << std::endl;
        return norva::apps::kExitUsage;
    } catch (const std::runtime_error& e) {  // the connection file
        std::cerr << "norva-host: --connect: " << e.what() << std::endl;
        return norva::apps::kExitUsage;
    }
    if (!norva::apps::displayNamed("norva-host")) {
        ::explicit_bzero(text.data(), size_t(text.size()));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("norva-host");

    const QString mode = options.mode;

    ModuleLoader module;
    try {
        module.load(cli.isSet("module") ? cli.value("module").toStdString() : ModuleLoader::defaultPath());
    } catch (const std::exception& e) {
        std::cerr << "norva-host: " << e.what() << std::endl;
        return 1;
    }

    HostWindow window(module, mode != "nonmodal");
    window.setScripted(options.quitAfterMs.has_value());
    window.show();

    bool connected = false;
    if (cli.isSet("connect")) {
        connected = window.call([&] { module.DBSyncXE(0, 0, text.constData()); });
        // The module keeps its own copy of the password.
        ::explicit_bzero(text.data(), size_t(text.size()));
        text.clear();
        if (connected && options.company) window.call([&] { module.SetEmpresa(*options.company); });
    }
    if (!mode.isEmpty() && connected) QTimer::singleShot(0, &window, &HostWindow::openReport);
    if (options.quitAfterMs) {
        QTimer::singleShot(*options.quitAfterMs, [] {
            QApplication::closeAllWindows();
            QApplication::quit();
        });
    }
    const int rc = app.exec();
    window.call([&] { module.LibExit(); });
    module.unload();
    return (rc != 0 || window.failed()) ? 1 : 0;
}
