/*
 * Reads the import limits from the user defaults at each call and words the refusals that quote
 * them.
 */
#include "KTCMContactLimit.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QLocale>

#include <algorithm>

namespace {

// A positive integer setting, or the fallback when it is missing or not positive.
qint64 positiveSetting(const char *key, qint64 fallback)
{
    // Missing or non-numeric values leave ok false, and 0 or -5 fails the second test, so each
    // yields the fallback.
    bool ok = false;
    const qint64 n = vp::UserDefaults::standard().objectForKey(QString::fromLatin1(key)).toLongLong(&ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace

qint64 KTCMContactLimit::maxContactCount()
{
    return positiveSetting(MaxContactCountKey, DefaultMaxContactCount);
}

qint64 KTCMContactLimit::maxGroupMembershipCount()
{
    return positiveSetting(MaxGroupMembershipCountKey, DefaultMaxGroupMembershipCount);
}

QString KTCMContactLimit::membershipRefusal(const QString &fileName)
{
    // A fixed Japanese locale groups the digits the same way on every system, as in 200,000.
    const QLocale c(QLocale::Japanese, QLocale::Japan);
    return QStringLiteral("「%1」はグループへの登録が多すぎるため読み込めません。読み込めるグループへの登録は合わせて %2 件までです。")
        .arg(fileName, c.toString(maxGroupMembershipCount()));
}

qint64 KTCMContactLimit::room(qint64 existing)
{
    // With a limit of 100,000, 99,990 existing contacts leave 10 and 100,500 leave 0; a negative
    // count is taken as 0.
    return std::max<qint64>(0, maxContactCount() - std::max<qint64>(0, existing));
}

QString KTCMContactLimit::refusal(const QString &fileName, qint64 existing)
{
    const QLocale c(QLocale::Japanese, QLocale::Japan);
    // Both values go in through one arg call, so a "%2" within the file name is not replaced.
    QString text = QStringLiteral("「%1」は連絡先が多すぎるため読み込めません。一つの住所録に入れられる連絡先は %2 件までです。")
                       .arg(fileName, c.toString(maxContactCount()));
    if (existing > 0)
        text += QStringLiteral("（この住所録には既に %1 件あります。）").arg(c.toString(existing));
    return text + QStringLiteral("ファイルを分けてから読み込んでください。");
}
