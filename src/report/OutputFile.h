#pragma once

#include <functional>

#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace norva::report {

// A file written whole or not at all. What is written goes to a temporary
// file in the target's folder; commit() checks that every write and the
// close succeeded and only then puts the file in the target's place. Until
// then, and whenever anything failed, the target keeps what it held before
// and the temporary file is removed (also when the object is destroyed
// without a commit, as when an exception passes through).
class OutputFile : public QIODevice {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile() override;

    // Opens the temporary file for writing; throws FileError, or TargetError
    // when the target is a link or not a regular file.
    void open();
    // Replaces the target with what was written; throws FileError naming
    // the target and the system's reason.
    void commit();

    const QString& path() const { return path_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    qint64 refuse(const QString& reason);
    [[noreturn]] void fail(const QString& reason);

    QString path_;
    QSaveFile file_;
    qint64 written_ = 0;
    QString failure_;
};

// Test seam: called before every write to an output file with the target's
// path and the size the file would reach. A non-zero errno value (ENOSPC,
// EIO, ...) makes that write fail as the system would have failed it.
using WriteFault = std::function<int(const QString& path, qint64 sizeAfterWrite)>;
void setWriteFaultForTesting(WriteFault fault);

}  // namespace norva::report
