// Resource look-up for the text layer over the platform's resource folders.
#include "Classes/JapaneseText/KTTextResources.h"

#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

// Refuses names with path separators or a leading dot, then tries the folders in order and gives
// the first regular file it meets. Within one folder the file itself goes before its "images"
// copy, and both go before a later folder.
QString KTTextResources::pathForResource(const QString &name, const QString &type)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.') ||
        type.contains(u'/') || type.contains(u'\\'))
        return {};
    const QString file = type.isEmpty() ? name : name + u'.' + type;
    // Depends on type alone: "a.png" with an empty type is not looked for in "images".
    const bool image = type == u"png" || type == u"tiff" || type == u"jpg" || type == u"pdf";
    for (const QString &folder : vp::Paths::resourceDirectories()) {
        const QDir dir(folder);
        QFileInfo info(dir.filePath(file));
        if (info.isFile())
            return info.absoluteFilePath();
        if (image) {
            info = QFileInfo(dir.filePath(QStringLiteral("images/") + file));
            if (info.isFile())
                return info.absoluteFilePath();
        }
    }
    return {};
}
