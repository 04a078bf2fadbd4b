#include "HostWindow.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <iostream>
#include <stdexcept>

#include "ModuleLoader.h"

HostWindow::HostWindow(ModuleLoader& module, bool modal) : module_(module), modal_(modal) {
    setWindowTitle("NORVA");
    resize(640, 420);
    QMenu* reports = menuBar()->addMenu(QString::fromUtf8("Relatórios"));
    QAction* r10 = reports->addAction(QString::fromUtf8("R10 - Registro de pH em Meias Carcaças"));
    connect(r10, &QAction::triggered, this, &HostWindow::openReport);
    statusBar()->showMessage("Pronto");
}

void HostWindow::openReport() {
    call([this] { module_.Ex_F_RMapaRegistroPHV6(0, modal_ ? 1 : 0); });
}

bool HostWindow::call(const std::function<void()>& entry) {
    try {
        entry();
        return true;
    } catch (const std::exception& e) {
        failed_ = true;
        std::cerr << "norva-host: " << e.what() << std::endl;
        auto* box = new QMessageBox(QMessageBox::Critical, "NORVA", QString::fromUtf8(e.what()), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Scripted runs must not wait on a click; the box stays up until quit.
        if (scripted_)
            box->open();
        else
            box->exec();
        return false;
    }
}
