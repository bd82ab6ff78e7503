// The language and region check the programs make before they start.
#pragma once

#include <QString>
#include <QStringList>

class KTLocaleUtil {
public:
    // Yes when the user's most preferred language is Japanese and the current
    // locale is Japan's (see the overload).
    static bool checkLanguageRegion();
    // The check itself: the first preferred language must begin with "ja" (an
    // empty list skips this test) and the locale identifier with "ja_JP" (an
    // empty identifier skips both tests).
    static bool checkLanguageRegion(const QStringList &preferredLanguages, const QString &localeIdentifier);

    // The user's preferred languages, most preferred first ("ja-JP", "en").
    static QStringList preferredLanguages();

    // Shows the refusal alert modally and returns when the user closes it.
    static void showNotSetJapaneseErrorAlert();
};
