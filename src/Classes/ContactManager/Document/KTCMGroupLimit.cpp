/*
 * The limit is read from the user defaults at each call and compared with a fresh count of the
 * book's groups, so a changed setting holds from the next question on.
 */
#include "KTCMGroupLimit.h"

#include "GroupInfItem.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QLocale>

#include <algorithm>

namespace {

QString limitText()
{
    // The Japanese locale groups the digits, so 10000 reads "10,000".
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(KTCMGroupLimit::maxGroupCount());
}

} // namespace

qint64 KTCMGroupLimit::maxGroupCount()
{
    bool ok = false;
    const qint64 n = vp::UserDefaults::standard().objectForKey(QString::fromLatin1(MaxGroupCountKey)).toLongLong(&ok);
    // Text that is no number, zero and negative values all fall back to the default.
    return ok && n > 0 ? n : DefaultMaxGroupCount;
}

qint64 KTCMGroupLimit::room(const vp::ManagedObjectContext *moc)
{
    // Without a context the book counts as empty.
    const qint64 existing = moc ? qint64(moc->fetch(GroupInfItem::entityName()).size()) : 0;
    // A book already past the limit, say 10,020 of 10,000, has room 0 and not -20.
    return std::max<qint64>(0, maxGroupCount() - existing);
}

bool KTCMGroupLimit::canAdd(const vp::ManagedObjectContext *moc, qint64 count)
{
    return count <= room(moc);
}

QString KTCMGroupLimit::fileRefusal(const QString &fileName)
{
    return QStringLiteral("「%1」はグループが多すぎるため読み込めません。一つの住所録に作れるグループは合わせて %2 個までです。")
        .arg(fileName, limitText());
}

QString KTCMGroupLimit::commandRefusal()
{
    return QStringLiteral("グループが多すぎるため、新しいグループを作れません。一つの住所録に作れるグループは合わせて %1 個までです。"
                          "使わないグループを削除してから作ってください。")
        .arg(limitText());
}
