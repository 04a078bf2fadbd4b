#pragma once

#include <stdexcept>

#include <QString>

namespace norva::report {

// Raised by the engine: a broken design file, a missing pipeline or field, an
// unbound handler. The message names the place (element, band, file path).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace norva::report
