// The PNG pages of a run, replaced as one set.
//
// The new pages are painted into a hidden folder beside the pages' folder,
// the folder's other entries are hard-linked into it, and the two folders are
// swapped with renameat2(RENAME_EXCHANGE): a reader, a kill or a full disk
// sees the old set or the new one, never a mix. The old folder, now under the
// hidden name, is removed. Where a swap cannot keep the folder as it was (it
// holds subfolders, belongs to another user, is a mount point, or the file
// system cannot exchange names) the pages are moved in one by one instead, as
// before, and the last page written is the last renamed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "report/Output.h"
#include "report/OutputFile.h"
#include "report/OutputTarget.h"
#include "report/PagePainter.h"
#include "report/PdfPages.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

struct PageSet {
    QDir folder;  // as given, for messages
    QString stem;
    QRegularExpression page;

    PageSet(const QString& basePath)
        : folder(QFileInfo(basePath).absoluteDir()),
          stem(QFileInfo(basePath).fileName()),
          page(QStringLiteral("^%1-([0-9]+)\\.png$").arg(QRegularExpression::escape(stem))) {}

    QString pageName(size_t i) const { return QStringLiteral("%1-%2.png").arg(stem).arg(i + 1); }
    QString target(size_t i) const { return folder.filePath(pageName(i)); }
};

void paintInto(const Document& doc, const PageSet& set, const QString& staging, int dpi, TextMeasurer& measurer) {
    const double pixelsPerMm = dpi / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        auto* image = new QImage(qRound(unitsToMm(page.width) * pixelsPerMm),
                                 qRound(unitsToMm(page.height) * pixelsPerMm), QImage::Format_RGB32);
        SafePainter painter(image);
        if (image->isNull()) throw std::bad_alloc();
        image->setDotsPerMeterX(qRound(pixelsPerMm * 1000));
        image->setDotsPerMeterY(qRound(pixelsPerMm * 1000));
        image->fill(Qt::white);
        painter.begin();
        paintPage(*painter, page, measurer, pixelsPerMm);
        painter.end();
        try {
            OutputFile file(QDir(staging).filePath(set.pageName(i)));
            file.open();
            const bool encoded = image->save(&file, "PNG");
            file.commit();
            if (!encoded)
                throw FileError(FileError::Action::Write, file.path(), QStringLiteral("the PNG encoder failed"));
        } catch (const FileError& e) {
            throw FileError(e.action(), set.target(i), e.reason());
        }
    }
}

// A swap keeps the folder as it was only when everything in it can be
// hard-linked (no subfolder), it is ours to recreate, and its parent is on
// the same file system.
bool canSwapWhole(const QString& real, const struct stat& folder) {
    struct stat parent {};
    const QString up = QFileInfo(real).path();
    if (up == real || ::stat(nameOf(up).constData(), &parent) != 0 || parent.st_dev != folder.st_dev) return false;
    if (folder.st_uid != ::geteuid() && ::geteuid() != 0) return false;
    if (::access(nameOf(up).constData(), W_OK) != 0) return false;
    return QDir(real).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Everything of the folder but the old pages goes into the new folder as a
// second name of the same file. False when one cannot be linked.
bool linkTheRest(const PageSet& set, const QString& real, const QString& staging) {
    const QDir from(real), to(staging);
    for (const QString& name : from.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (set.page.match(name).hasMatch()) continue;
        if (::linkat(AT_FDCWD, nameOf(from.filePath(name)).constData(), AT_FDCWD, nameOf(to.filePath(name)).constData(),
                     0) != 0)
            return false;
    }
    return true;
}

// The new folder takes the old one's mode and, for root, its owner.
bool likeTheOld(const QString& staging, const struct stat& folder) {
    if (::chmod(nameOf(staging).constData(), folder.st_mode & 07777) != 0) return false;
    return ::geteuid() != 0 || ::chown(nameOf(staging).constData(), folder.st_uid, folder.st_gid) == 0;
}

QStringList targets(const Document& doc, const PageSet& set) {
    QStringList files;
    for (size_t i = 0; i < doc.pages.size(); ++i) files << set.target(i);
    return files;
}

QStringList movePageByPage(const Document& doc, const PageSet& set, const QString& staging) {
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QString target = set.target(i);
        checkOutputTarget(target);
        if (std::rename(nameOf(QDir(staging).filePath(set.pageName(i))).constData(), nameOf(target).constData()) != 0)
            throw FileError(FileError::Action::Write, target, systemReason(errno));
    }
    // Pages of an earlier, longer run are not this report's: they go.
    for (const QString& name : set.folder.entryList({set.stem + QStringLiteral("-*.png")}, QDir::Files)) {
        const auto match = set.page.match(name);
        if (match.hasMatch() && match.captured(1).toULongLong() > doc.pages.size() &&
            !QFile::remove(set.folder.filePath(name)))
            throw FileError(FileError::Action::Write, set.folder.filePath(name),
                            QStringLiteral("an old page could not be removed"));
    }
    return targets(doc, set);
}

}  // namespace

QStringList writePngPages(const Document& doc, const QString& basePath, int dpi, TextMeasurer& measurer) {
    const PageSet set(basePath);
    checkPageSetTarget(set.folder.path(), set.stem);
    struct stat folder {};
    if (::stat(nameOf(set.folder.path()).constData(), &folder) != 0)
        throw FileError(FileError::Action::Write, set.target(0), systemReason(errno));
    const QString real = QFileInfo(set.folder.path()).canonicalFilePath();

    bool whole = canSwapWhole(real, folder);
    QTemporaryDir staging(whole ? QFileInfo(real).path() +
                                      QStringLiteral("/.%1.%2-pages-XXXXXX").arg(QFileInfo(real).fileName(), set.stem)
                                : set.folder.filePath(QStringLiteral(".%1-pages-XXXXXX").arg(set.stem)));
    if (!staging.isValid()) throw FileError(FileError::Action::Write, set.target(0), staging.errorString());
    paintInto(doc, set, staging.path(), dpi, measurer);
    for (size_t i = 0; i < doc.pages.size(); ++i) checkOutputTarget(set.target(i));

    whole = whole && likeTheOld(staging.path(), folder) && linkTheRest(set, real, staging.path());
    if (whole) {
        if (::renameat2(AT_FDCWD, nameOf(staging.path()).constData(), AT_FDCWD, nameOf(real).constData(),
                        RENAME_EXCHANGE) == 0)
            return targets(doc, set);  // the old folder goes with `staging`
        if (errno != EINVAL && errno != ENOSYS && errno != EXDEV && errno != EBUSY && errno != EPERM)
            throw FileError(FileError::Action::Write, set.folder.path(), systemReason(errno));
    }
    return movePageByPage(doc, set, staging.path());
}

}  // namespace norva::report
