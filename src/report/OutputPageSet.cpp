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
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "db/FolderSwap.h"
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

    int digits;  // the page count's: R10-01.png ... R10-16.png sort as they are read

    PageSet(const QString& basePath, size_t pages)
        : folder(QFileInfo(basePath).absoluteDir()),
          stem(QFileInfo(basePath).fileName()),
          page(QStringLiteral("^%1-([0-9]+)\\.png$").arg(QRegularExpression::escape(stem))),
          digits(int(QString::number(std::max<size_t>(pages, 1)).size())) {}

    QString pageName(size_t i) const {
        return QStringLiteral("%1-%2.png").arg(stem).arg(qulonglong(i + 1), digits, 10, QLatin1Char('0'));
    }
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
    // Pages of an earlier run that are not this one's (a longer run, or one
    // whose page numbers had another width) go.
    QStringList ours;
    for (size_t i = 0; i < doc.pages.size(); ++i) ours << set.pageName(i);
    for (const QString& name : set.folder.entryList({set.stem + QStringLiteral("-*.png")}, QDir::Files)) {
        if (set.page.match(name).hasMatch() && !ours.contains(name) && !QFile::remove(set.folder.filePath(name)))
            throw FileError(FileError::Action::Write, set.folder.filePath(name),
                            QStringLiteral("an old page could not be removed"));
    }
    return targets(doc, set);
}

// The hidden folder the pages are painted in, removed with what it holds on
// every way out (after a swap it holds the old folder's pages).
struct StagingFolder {
    QString path;
    ~StagingFolder() {
        if (!path.isEmpty()) QDir(path).removeRecursively();
    }
};

}  // namespace

QStringList writePngPages(const Document& doc, const QString& basePath, int dpi, TextMeasurer& measurer) {
    const PageSet set(basePath, doc.pages.size());
    checkPageSetTarget(set.folder.path(), set.stem);
    struct stat folder {};
    if (::stat(nameOf(set.folder.path()).constData(), &folder) != 0)
        throw FileError(FileError::Action::Write, set.target(0), systemReason(errno));
    const std::string real = db::realFolder(nameOf(set.folder.path()).toStdString());

    StagingFolder staging{
        QFile::decodeName(db::stagingBeside(real, nameOf(set.stem + QStringLiteral("-pages")).toStdString()).c_str())};
    const bool whole = !staging.path.isEmpty();
    // Where the folder cannot be swapped the pages are painted inside it.
    std::optional<QTemporaryDir> inside;
    if (!whole) {
        inside.emplace(set.folder.filePath(QStringLiteral(".%1-pages-XXXXXX").arg(set.stem)));
        if (!inside->isValid()) throw FileError(FileError::Action::Write, set.target(0), inside->errorString());
    }
    const QString paintedIn = whole ? staging.path : inside->path();
    paintInto(doc, set, paintedIn, dpi, measurer);
    for (size_t i = 0; i < doc.pages.size(); ++i) checkOutputTarget(set.target(i));

    if (whole) {
        try {
            // The old pages, of this run's length or longer, go with the old folder.
            if (db::swapInto(real, nameOf(staging.path).toStdString(), [&](const std::string& name) {
                    return set.page.match(QFile::decodeName(name.c_str())).hasMatch();
                }))
                return targets(doc, set);
        } catch (const std::system_error& e) {
            throw FileError(FileError::Action::Write, set.folder.path(), systemReason(e.code().value()));
        }
    }
    return movePageByPage(doc, set, paintedIn);
}

}  // namespace norva::report
