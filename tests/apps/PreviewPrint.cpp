// preview_print ARCHIVE QUEUE: shows a report archive in the module's
// preview window and prints it the way a user does, with the window's Print
// button and the print dialog, choosing QUEUE there. Exit status 0 when the
// dialog offered the queue and was accepted, 1 otherwise.
#include <cstdio>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>
#include <QToolButton>

#include "forms/U_Preview7.h"
#include "report/Output.h"
#include "report/PageViewer.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_print ARCHIVE QUEUE\n");
        return 1;
    }
    const QString queue = QString::fromLocal8Bit(argv[2]);
    norva::forms::TCF_Preview7 window;
    window.ppViewer1()->setDocument(norva::report::readArchive(QString::fromLocal8Bit(argv[1])));
    bool chosen = false;

    // The dialog runs its own event loop: this timer answers it as a user would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            for (QComboBox* printers : dialog->findChildren<QComboBox*>()) {
                const int at = printers->findText(queue);
                if (at >= 0) {
                    printers->setCurrentIndex(at);
                    chosen = true;
                }
            }
            answer.stop();
            chosen ? dialog->accept() : dialog->reject();
        }
    });
    QTimer::singleShot(0, &window, [&] {
        answer.start(50);
        window.B_Imprime()->click();
        window.accept();
    });
    window.show();
    window.exec();
    if (!chosen) std::fprintf(stderr, "preview_print: the print dialog did not offer %s\n", argv[2]);
    return chosen ? 0 : 1;
}
