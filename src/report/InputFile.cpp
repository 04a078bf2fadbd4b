#include "report/InputFile.h"
#include "report/ReportError.h"

#include <utility>

#include <QFile>

#include "db/RegularFile.h"

namespace norva::report {
namespace {

struct BytesSink : db::RegularFile::Sink {
    QByteArray bytes;
    void reserve(size_t count) override { bytes.reserve(qsizetype(count)); }
    void append(const char* data, size_t count) override { bytes.append(data, qsizetype(count)); }
    void discard() override { bytes.clear(); }
};

}  // namespace

QByteArray readInputFile(const QString& path, qint64 limit) {
    // A file compiled into the program (":/...") is ours and in memory.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) throw FileError(FileError::Action::Read, path, resource.errorString());
        return resource.readAll();
    }
    BytesSink sink;
    const db::RegularFile file = db::RegularFile::read(QFile::encodeName(path).toStdString(), size_t(limit), sink);
    using Outcome = db::RegularFile::Outcome;
    switch (file.outcome) {
        case Outcome::Read: break;
        case Outcome::NotARegularFile: throw InputError(InputError::Problem::NotARegularFile, path, limit);
        case Outcome::TooLarge: throw InputError(InputError::Problem::TooLarge, path, limit);
        case Outcome::CannotOpen:
        case Outcome::CannotRead: throw FileError(FileError::Action::Read, path, systemReason(file.error));
    }
    return std::move(sink.bytes);
}

}  // namespace norva::report
