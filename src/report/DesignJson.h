#pragma once

#include <memory>

#include <QByteArray>
#include <QDir>
#include <QString>

#include "report/Design.h"

namespace norva::report {

// Reads a design from its JSON text. Images named by file are looked up
// relative to `baseDir`. Throws ReportError naming the place of the fault,
// e.g. `bands[2].elements[4] ("ppLabel3"): unknown element type "lable"`.
std::unique_ptr<Design> parseDesign(const QByteArray& json, const QDir& baseDir = QDir());
std::unique_ptr<Design> loadDesign(const QString& path);

// The format of design files, as the render tool's --help prints it.
QString designFormatHelp();

}  // namespace norva::report
