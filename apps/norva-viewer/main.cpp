// norva-viewer: opens a report archive (r10ph --archive) again, in the
// module's own preview window, or converts it without a screen through the
// same devices r10ph writes with.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include "FileErrorText.h"
#include "ImageThreads.h"
#include "ProgramStart.h"
#include "ToolkitCrash.h"
#include "ViewerOptions.h"
#include "forms/QtTranslation.h"
#include "forms/U_Preview7.h"
#include "report/Output.h"
#include "report/PageViewer.h"
#include "report/ReportError.h"

namespace {

using norva::viewer::ViewerOptions;

constexpr int kExitOk = 0;
constexpr int kExitError = 1;

void print(const norva::report::Document& doc, const std::string& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.empty()) {
        // A named queue must exist: the print system would otherwise send
        // the pages to its default queue without a word.
        if (!QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(printerName)))
            throw std::runtime_error("impressora não encontrada: \"" + printerName + "\"");
        printer.setPrinterName(QString::fromStdString(printerName));
    } else if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        throw std::runtime_error("nenhuma impressora disponível para imprimir o relatório");
    }
    norva::report::printDocument(doc, printer);
}

int convert(const ViewerOptions& options, const norva::report::Document& doc) {
    const QString target = QString::fromStdString(options.outputPath);
    switch (options.output) {
        case ViewerOptions::Output::Pdf:
            norva::report::writePdf(doc, target);
            std::cout << "Relatório gravado em " << QFileInfo(target).absoluteFilePath().toStdString() << '\n';
            break;
        case ViewerOptions::Output::Png: {
            std::error_code failed;
            std::filesystem::create_directories(options.outputPath, failed);
            if (failed)
                throw norva::report::FileError(norva::report::FileError::Action::CreateFolder, target,
                                               QString::fromStdString(failed.message()));
            const QString name = QFileInfo(QString::fromStdString(options.archive)).completeBaseName();
            const QStringList pages = norva::report::writePngPages(doc, QDir(target).filePath(name));
            std::cout << pages.size() << " página(s) gravada(s) em "
                      << QFileInfo(target).absoluteFilePath().toStdString() << '\n';
            break;
        }
        default: print(doc, options.outputPath); break;
    }
    return kExitOk;
}

int show(const ViewerOptions& options, norva::report::Document doc, int version) {
    norva::forms::TCF_Preview7 window;
    window.setWindowTitle(QStringLiteral("%1 - %2").arg(window.windowTitle(),
                                                        QFileInfo(QString::fromStdString(options.archive)).fileName()));
    window.ppViewer1()->setDocument(std::move(doc));
    if (version == 1) window.ppViewer1()->setStatusNote(norva::report::PageViewer::archiveVersion1Note());
    if (options.quitAfterMs) QTimer::singleShot(*options.quitAfterMs, &window, &QDialog::accept);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    return kExitOk;
}

// On standard error always; with a window, in a box too, since the user who
// opened the file from a menu sees no terminal.
void refuse(const ViewerOptions& options, bool headless, const std::string& message) {
    std::cerr << "norva-viewer: " << message << '\n';
    if (headless) return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Relatório arquivado"), QString::fromStdString(message));
    if (options.quitAfterMs) QTimer::singleShot(*options.quitAfterMs, &box, &QMessageBox::reject);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    try {
        options = norva::viewer::parseViewerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const norva::viewer::UsageError& e) {
        std::cerr << "norva-viewer: " << e.what() << "\n\n" << norva::viewer::viewerUsage();
        return kExitError;
    }
    if (options.help) {
        std::cout << norva::viewer::viewerUsage();
        return kExitOk;
    }
    norva::apps::hardenProcess();
    const bool headless = options.output != ViewerOptions::Output::Screen;
    if (headless)
        norva::apps::useNoDisplay();
    else if (!norva::apps::displayNamed("norva-viewer"))
        return kExitError;
    QApplication app(argc, argv);
    norva::forms::translateQtForApplication();
    norva::apps::reportToolkitOutOfMemoryCrash("norva-viewer");
    if (options.output == ViewerOptions::Output::Png && !norva::apps::startImageThreads()) {
        std::cerr << "norva-viewer: memória insuficiente para gravar as páginas\n";
        return kExitError;
    }
    try {
        int version = 0;
        norva::report::Document doc = norva::report::readArchive(QString::fromStdString(options.archive), &version);
        if (version == 1)
            std::cerr << "norva-viewer: aviso: " << options.archive << ": "
                      << norva::report::PageViewer::archiveVersion1Note().toStdString() << '\n';
        return headless ? convert(options, doc) : show(options, std::move(doc), version);
    } catch (const norva::report::FileError& e) {
        refuse(options, headless, norva::apps::portugueseText(e));
    } catch (const std::bad_alloc&) {
        refuse(options, headless, "memória insuficiente para abrir o relatório arquivado");
    } catch (const std::exception& e) {
        refuse(options, headless, e.what());
    }
    return kExitError;
}
