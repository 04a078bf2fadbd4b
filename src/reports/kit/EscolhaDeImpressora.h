#pragma once

#include <QString>
#include <QStringList>

namespace norva::reports::kit {

// The print queue a run without a screen sends its report to: the one named
// (it must exist, or the print system would send the pages to its default
// queue without a word), else the default queue, else the only one there is.
// With several queues and none the default, nothing is chosen for the user:
// the error lists them. Throws std::runtime_error in the plant's words.
QString escolherImpressora(const QString& pedida, const QStringList& filas, const QString& padrao);
// The same over the print system's queues.
QString escolherImpressora(const QString& pedida);

}  // namespace norva::reports::kit
