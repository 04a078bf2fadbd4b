// norva-host: loads the R10 module as the plant's business system does and
// opens the report, by menu or by command-line flags for scripted use.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>
#include <iostream>

#include "HostWindow.h"
#include "ModuleLoader.h"
#include "data/ConnectionArgument.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("norva-host");
    QCommandLineParser cli;
    cli.setApplicationDescription("Loads the R10 pH report module and opens the report.");
    cli.addHelpOption();
    cli.addOption({"connect", "Connection text, or a file holding it.", "FILE|TEXT"});
    cli.addOption({"empresa", "Company to set after connecting.", "N"});
    cli.addOption({"open", "Open the report at start: modal or nonmodal.", "MODE"});
    cli.addOption({"quit-after", "Close everything and quit after MS milliseconds.", "MS"});
    cli.addOption({"module", "The module file (default: beside this program).", "PATH"});
    cli.process(app);

    const QString mode = cli.value("open");
    if (!mode.isEmpty() && mode != "modal" && mode != "nonmodal") {
        std::cerr << "norva-host: --open takes modal or nonmodal" << std::endl;
        return 2;
    }

    ModuleLoader module;
    try {
        module.load(cli.isSet("module") ? cli.value("module").toStdString() : ModuleLoader::defaultPath());
    } catch (const std::exception& e) {
        std::cerr << "norva-host: " << e.what() << std::endl;
        return 1;
    }

    HostWindow window(module, mode != "nonmodal");
    window.setScripted(cli.isSet("quit-after"));
    window.show();

    bool connected = false;
    if (cli.isSet("connect")) {
        // A file's bytes go to the module as they are; a text typed on the
        // command line is already in the locale's character set.
        norva::data::ConnectionArgument text;
        try {
            text = norva::data::ConnectionArgument::read(cli.value("connect").toLocal8Bit().toStdString());
        } catch (const std::exception& e) {
            std::cerr << "norva-host: --connect: " << e.what() << std::endl;
            return 2;
        }
        if (!text.warning.empty()) std::cerr << "norva-host: " << text.warning << std::endl;
        connected = window.call([&] { module.DBSyncXE(0, 0, text.text.c_str()); });
        if (connected && cli.isSet("empresa")) {
            const double company = cli.value("empresa").toDouble();
            window.call([&] { module.SetEmpresa(company); });
        }
    }
    if (!mode.isEmpty() && connected) QTimer::singleShot(0, &window, &HostWindow::openReport);
    if (cli.isSet("quit-after")) {
        QTimer::singleShot(cli.value("quit-after").toInt(), [] {
            QApplication::closeAllWindows();
            QApplication::quit();
        });
    }
    const int rc = app.exec();
    window.call([&] { module.LibExit(); });
    module.unload();
    return (rc != 0 || window.failed()) ? 1 : 0;
}
