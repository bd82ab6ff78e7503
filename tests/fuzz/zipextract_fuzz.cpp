// Downloaded zip archives: the input is unpacked into a fresh folder; every
// file written must lie inside it, and a refused archive leaves nothing.
#include "FuzzSupport.h"

#include "KTZipExtractor/KTZipExtractor.h"

#include <QDirIterator>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString archive = fuzz::scratchFile(data, size, ".zip");
    const QString folder = QDir::temp().filePath(QStringLiteral("vp-fuzz-unzip-%1").arg(getpid()));
    QDir(folder).removeRecursively();
    QStringList written;
    vp::Error error;
    // A small cap: the fuzzer's inputs need not fill the disk to show a fault.
    const bool ok = KTZipExtractor::extract(archive, folder, &written, &error, 8 * 1024 * 1024);
    const QString root = QFileInfo(folder).canonicalFilePath();
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    qsizetype files = 0;
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() || !entry.canonicalFilePath().startsWith(root + QLatin1Char('/')))
            fuzz::failed(QStringLiteral("an entry outside the folder or a link: %1").arg(entry.filePath()));
        if (entry.isFile())
            ++files;
    }
    if (!ok && files > 0)
        fuzz::failed(QStringLiteral("a refused archive left files behind"));
    if (!ok && error.isNull())
        fuzz::failed(QStringLiteral("a refused archive gave no error"));
    QDir(folder).removeRecursively();
    return 0;
}
