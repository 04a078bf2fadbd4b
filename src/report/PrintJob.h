#pragma once

#include <QString>

namespace norva::report {

// The print system's number of the newest job this user sent to `queue`
// under `title`, whose number is above `after`; 0 when there is none (the
// print system cannot be reached, or the job went elsewhere). Qt hands a
// job to CUPS without telling its number, so it is asked for afterwards.
int newestPrintJob(const QString& queue, const QString& title, int after = 0);

// The newest job number on `queue` by this user, whatever its title (0 when
// none): taken before sending, it keeps an older job of the same title from
// being taken for the new one.
int newestPrintJob(const QString& queue);

}  // namespace norva::report
