#pragma once

#include <QByteArray>
#include <QString>

namespace norva::report {

// Whether `data` is a TrueType or OpenType font file whose table directory
// stays inside it and which has the tables a renamed copy is built from.
bool isFontFile(const QByteArray& data);

// A copy of the font file `data` whose naming table calls it `family` in
// `style`, its other names (copyright, licence) kept. A font registered
// under a family no installed font has is the face every text asking for
// that family gets, whatever else is installed. Empty when `data` is not a
// font file.
QByteArray withFamilyName(const QByteArray& data, const QString& family, const QString& style);

}  // namespace norva::report
