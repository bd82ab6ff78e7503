// Language and region check.
#include "KTCommon/KTLocaleUtil.h"

#include "KTCommon/KTAlert.h"
#include "KTCommon/KTCommonBundle.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Calendar.h"

#include <QLocale>

// Returns the system's interface languages in the order Qt reports them; checkLanguageRegion looks
// at nothing but the first entry.
QStringList KTLocaleUtil::preferredLanguages()
{
    return QLocale::system().uiLanguages();
}

bool KTLocaleUtil::checkLanguageRegion()
{
    // The two inputs come from separate settings, so a Japanese interface with a foreign region,
    // or the reverse, is possible and fails one of the tests.
    return checkLanguageRegion(preferredLanguages(), vp::Calendar::currentLocaleIdentifier());
}

bool KTLocaleUtil::checkLanguageRegion(const QStringList &preferredLanguages, const QString &localeIdentifier)
{
    KTLogDebug(QStringLiteral("Start checkLanguageRegion"));
    if (!localeIdentifier.isEmpty()) {
        if (!preferredLanguages.isEmpty()) {
            const QString first = preferredLanguages.first();
            KTLogDebug(QStringLiteral("Locale Most Preferred Language = %1").arg(first));
            // A prefix test, so both "ja" and "ja-JP" pass; "en-US" in first place fails even when
            // "ja-JP" comes second.
            if (!first.startsWith(QLatin1String("ja"))) {
                KTLogDebug(QStringLiteral("END checkLanguageRegion: 言語が日本語以外(result=NO)"));
                return false;
            }
        }
        KTLogDebug(QStringLiteral("Locale Region = %1").arg(localeIdentifier));
        // Also a prefix test, so an identifier with something after the region still passes. The
        // separator here is an underscore: "ja_JP" passes, while "en_JP" and "ja_US" fail.
        if (!localeIdentifier.startsWith(QLatin1String("ja_JP"))) {
            KTLogDebug(QStringLiteral("END checkLanguageRegion: 地域が日本以外(result=NO)"));
            return false;
        }
    }
    KTLogDebug(QStringLiteral("END checkLanguageRegion: result=OK"));
    return true;
}

void KTLocaleUtil::showNotSetJapaneseErrorAlert()
{
    KTLogDebug(QStringLiteral("Start showNotSetJapaneseErrorAlert"));
    auto alert = KTAlert::createAlertWithIconMessageTextInformationTextButtonTitleStyle(
        QPixmap(), KTCommonBundle::localizedString(QStringLiteral("Not set Japanese Message Text")),
        KTCommonBundle::localizedString(QStringLiteral("Not set Japanese Informative Text")),
        {QStringLiteral("OK")}, KTAlertStyleInformational);
    // Runs a modal loop, so the END line is logged only once the alert has closed.
    alert->exec();
    KTLogDebug(QStringLiteral("END showNotSetJapaneseErrorAlert"));
}
