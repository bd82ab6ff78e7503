// Which files count as photos of the collage, and which photos a drop or a
// choice holds (see KTCollageDraggingOperation.h).
#include "KTCollage/Common/KTCollageDraggingOperation.h"

#include <QDir>
#include <QFileInfo>

namespace KTCollageDraggingOperation {

// Judges files by name alone, without opening them, and filters URL lists by that test. When
// folders are to be searched, a URL that fails the test is listed and its entries go through the
// same function with the search turned off, which limits the depth to one level.
const QSet<QString> &acceptImageExtentions()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char *e : {"JPG", "JPEG", "PNG", "TIFF", "TIF", "DNG", "CR2", "NEF", "NRW", "ARW", "RW2", "ORF", "PEF"}) {
            s.insert(QString::fromLatin1(e));
            s.insert(QString::fromLatin1(e).toLower());
        }
        return s;
    }();
    return set;
}

bool isAcceptedURL(const QUrl &url)
{
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, so "a.b.PNG" is tested as "PNG", and a name without
    // a dot is refused.
    return dot >= 0 && acceptImageExtentions().contains(name.mid(dot + 1));
}

QList<QUrl> fileURLsAccepedFileURLType(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    for (const QUrl &u : urls)
        if (isAcceptedURL(u))
            result.append(u);
    return result;
}

namespace {
QList<QUrl> listing(const QUrl &url)
{
    QList<QUrl> entries;
    const QDir dir(url.toLocalFile());
    // A non-local URL has an empty local path, which QDir reads as the current directory; the
    // isLocalFile test keeps that from being listed.
    if (!url.isLocalFile() || !QFileInfo(dir.path()).isDir())
        return entries;
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name))
        entries.append(QUrl::fromLocalFile(info.filePath()));
    return entries;
}
} // namespace

bool hasImageFileInURLsShouldSearchDirectory(const QList<QUrl> &urls, bool searchDirectory)
{
    for (const QUrl &u : urls) {
        if (isAcceptedURL(u))
            return true;
        // Stops at the first photo found, so later folders are not read.
        if (searchDirectory && hasImageFileInURLsShouldSearchDirectory(listing(u), false))
            return true;
    }
    return false;
}

QList<QUrl> onlyImageURLsShouldSearchDirectory(const QList<QUrl> &urls, bool searchDirectory)
{
    QList<QUrl> result;
    for (const QUrl &u : urls) {
        // Input order is kept, with a folder's photos, sorted by name, standing where the folder
        // stood; duplicates stay.
        if (isAcceptedURL(u))
            result.append(u);
        else if (searchDirectory)
            result.append(onlyImageURLsShouldSearchDirectory(listing(u), false));
    }
    return result;
}

} // namespace KTCollageDraggingOperation
