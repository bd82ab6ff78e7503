/*
 * Rewords two kinds of error before they are shown, and tests a chosen file's folder by way of
 * KTFileUtil.
 */
#include "Classes/Common/KTAppPanelChecks.h"

#include "Classes/Common/KTDocumentController.h"
#include "Classes/Util/KTFileUtil.h"
#include "Platform/Foundation/Bundle.h"

#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

vp::Error KTAppPanelChecks::willPresentError(const vp::Error &error)
{
    if (error.is(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError)) {
        // The domain and code stay the same, so callers can still match on them; the first
        // description is kept under UnderlyingErrorKey.
        QVariantMap info{{QString::fromLatin1(vp::UnderlyingErrorKey), error.localizedDescription()}};
        return vp::Error(error.domain(), error.code(),
                         vp::localizedString(QStringLiteral("File Counld't Open: File format was invalid.")), info);
    }
    if (error.is(QString::fromLatin1(vp::KTErrorDomain), KTErrorDesignOpenCancelled)) {
        // The name is taken from the path of the stored URL, so one ending in "/cards/new.dat"
        // yields "new.dat"; it fills the "%@" of the localized text when there is one.
        const QString file = QFileInfo(QUrl(error.userInfo().value(QStringLiteral("url")).toString()).path()).fileName();
        QString text = vp::localizedString(QStringLiteral("can't read file"));
        text = text.contains(QLatin1String("%@")) ? QString(text).replace(QLatin1String("%@"), file) : text;
        return vp::Error(error.domain(), error.code(), text + vp::localizedString(QStringLiteral("canceled by user")));
    }
    return error;
}

bool KTAppPanelChecks::panelValidateURL(const QString &path, vp::Error *error)
{
    // The folder the file goes into must take new files and must not be locked.
    const QString folder = QFileInfo(path).absolutePath();
    return KTFileUtil::checkDirectoryIsWritableAtPath(folder, error) && KTFileUtil::checkDirectoryIsNotLockAtPath(folder, error);
}
