// A design document's file and names: what opening a file of an older
// format makes of them, and the type name of current design files.
#include "Classes/DesignEditor/Document/KTDEDocumentFile.h"

#include "Platform/Foundation/Bundle.h"

#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

void KTDEDocumentFile::didOpenFile(const QString &path, const QString &currentTypeName)
{
    m_fileName = path;
    const QFileInfo fi(path);
    if (fi.suffix() != QStringLiteral("vrd29")) {
        m_migratedDisplayName = fi.completeBaseName();
        m_fileName.clear();
        m_fileType = currentTypeName;
    }
}

QString KTDEDocumentFile::defaultDraftName() const
{
    if (!m_migratedDisplayName.isEmpty())
        return m_migratedDisplayName;
    return QStringLiteral("名称未設定");
}

QString KTDEDocumentFile::currentVersionDocumentTypeName()
{
    const QVariantList types =
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toList();
    for (const QVariant &entry : types) {
        const QVariantMap type = entry.toMap();
        if (type.value(QStringLiteral("CFBundleTypeExtensions")).toStringList().contains(QStringLiteral("vrd29")))
            return type.value(QStringLiteral("CFBundleTypeName")).toString();
    }
    return QString();
}
