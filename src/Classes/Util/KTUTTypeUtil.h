// Conversions between file names, extensions and types. The system's type
// registry is the shared MIME database, so a type identifier here is a MIME
// type name ("image/jpeg"). Each answer is null when the registry has none.
#pragma once

#include <QString>

class KTUTTypeUtil {
public:
    KTUTTypeUtil() = delete;
    static QString fileNameExtensionFromMimeType(const QString &mimeType);
    static QString mimeTypeFromFileName(const QString &fileName);
    static QString mimeTypeFromFileNameExtension(const QString &fileNameExtension);
    static QString utiFromMimeType(const QString &mimeType);
    static QString utiFromFileName(const QString &fileName);
    static QString utiFromFileNameExtension(const QString &fileNameExtension);
};
