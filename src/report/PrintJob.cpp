#include "report/PrintJob.h"

#include <cups/cups.h>

#include <optional>

namespace norva::report {

namespace {

int newest(const QString& queue, const std::optional<QString>& title, int after) {
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const cups_job_t& job = jobs[i];
        if (job.id <= after || job.id <= found) continue;
        if (title && QString::fromUtf8(job.title ? job.title : "") != *title) continue;
        found = job.id;
    }
    cupsFreeJobs(count, jobs);
    return found;
}

}  // namespace

int newestPrintJob(const QString& queue, const QString& title, int after) { return newest(queue, title, after); }

int newestPrintJob(const QString& queue) { return newest(queue, std::nullopt, 0); }

}  // namespace norva::report
