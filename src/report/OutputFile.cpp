#include "report/OutputFile.h"

#include <unistd.h>

#include <cerrno>

#include <QFile>

#include "report/OutputTarget.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

WriteFault& writeFault() {
    static WriteFault fault;
    return fault;
}

}  // namespace

void setWriteFaultForTesting(WriteFault fault) { writeFault() = std::move(fault); }

OutputFile::OutputFile(const QString& path) : path_(path), file_(path) {
    // Never fall back to writing the target in place when its folder does
    // not allow a temporary file: that is what would lose the old copy.
    file_.setDirectWriteFallback(false);
}

// An uncommitted QSaveFile removes its temporary file when destroyed.
OutputFile::~OutputFile() = default;

void OutputFile::open() {
    // A link or a special file at the name is refused, never replaced: the
    // rename would put a regular file in place of a FIFO or a device node,
    // and QSaveFile would follow a link to a file elsewhere.
    checkOutputTarget(path_);
    // Unbuffered: each write reaches the system at once, so a failure is
    // seen at the write that caused it, with the system's own reason.
    // Qt words an existing target it may not replace in English ("Existing
    // file ... is not writable"): the system's reason is the one to give.
    if (::access(QFile::encodeName(path_).constData(), F_OK) == 0 &&
        ::access(QFile::encodeName(path_).constData(), W_OK) != 0)
        fail(systemReason(errno));
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno != 0 ? systemReason(errno) : file_.errorString());
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 OutputFile::writeData(const char* data, qint64 size) {
    if (!failure_.isEmpty()) return -1;
    if (const WriteFault& fault = writeFault()) {
        if (const int error = fault(path_, written_ + size)) return refuse(systemReason(error));
    }
    errno = 0;
    const qint64 done = file_.write(data, size);
    if (done != size) {
        const int error = errno;
        return refuse(error != 0 ? systemReason(error) : file_.errorString());
    }
    written_ += done;
    return done;
}

// Once a write failed, the file can only be discarded: every later write
// fails too, and commit() reports this first reason.
qint64 OutputFile::refuse(const QString& reason) {
    failure_ = reason;
    file_.cancelWriting();
    setErrorString(failure_);
    return -1;
}

void OutputFile::commit() {
    QIODevice::close();
    if (!failure_.isEmpty()) fail(failure_);
    // Again at the last moment: the name may have been taken while writing.
    try {
        checkOutputTarget(path_);
    } catch (...) {
        file_.cancelWriting();
        throw;
    }
    // QSaveFile flushes, syncs and closes the temporary file and renames it
    // over the target; any failure on the way leaves the target alone.
    if (!file_.commit()) fail(file_.errorString());
}

void OutputFile::fail(const QString& reason) {
    if (file_.isOpen()) file_.cancelWriting();
    throw FileError(FileError::Action::Write, path_, reason);
}

}  // namespace norva::report
