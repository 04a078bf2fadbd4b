#pragma once

#include <QHash>
#include <QString>

#include "report/Design.h"
#include "report/ReportError.h"

namespace norva::report {

// A font the design names that this machine does not have: text in it
// would be drawn in whatever face the system picks instead (other widths,
// so cut texts; or boxes when it has none at all).
class FontError : public ReportError {
public:
    FontError(const QString& family, const QString& resolved)
        : ReportError(resolved.isEmpty()
                          ? QStringLiteral("font \"%1\": no font is installed").arg(family)
                          : QStringLiteral("font \"%1\" resolves to \"%2\", not to it or a metric-compatible face")
                                .arg(family, resolved)),
          family_(family),
          resolved_(resolved) {}

    const QString& family() const { return family_; }
    const QString& resolved() const { return resolved_; }  // "" when there is no font at all

private:
    QString family_;
    QString resolved_;
};

// Checks every font of the design and its subreports (family, bold and
// italic) before a new report is made from it: each must resolve to its
// own family, to the metric-compatible face it is mapped to ("Arial" to
// "Liberation Sans"), or to the face `allowed` names for it (keys are
// families in lower case: a substitute the plant accepts, which is added
// to Qt's substitutes after the metric-compatible one, so it is the face
// taken when that one is missing). Throws FontError for the first that
// does not.
void checkDesignFonts(const Design& design, const QHash<QString, QString>& allowed = {});

}  // namespace norva::report
