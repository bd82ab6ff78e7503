// The sync helpers (see KTSyncUtil.h).
#include "KTSyncUtil.h"

#include "Platform/Foundation/Bundle.h"

QString KTSyncUtil::stringPhone(const QString &phone)
{
    // A null input stays null, which keeps a missing number apart from an empty one.
    if (phone.isNull())
        return {};
    static const QString removed = QString::fromUtf8(u8" #()+-[]~\u2012\u2013\u2014\u2015\u2212\u3000"
                                                     u8"\uff03\uff08\uff09\uff0b\uff3b\uff3d\uff5e");
    QString out;
    out.reserve(phone.size());
    for (QChar c : phone)
        if (!removed.contains(c))
            out.append(c);
    // A number made only of removed characters, such as "+-", gives a non-null empty text.
    return out.isNull() ? QStringLiteral("") : out;
}

vp::Result<QList<std::shared_ptr<KTABPerson>>> KTSyncUtil::getKTABPersonsArray(
    const vp::contacts::ContactsStore &store, const QStringList &groupIds)
{
    // The owner card is recognized by its id; when the store reports none, nobody is left out, not
    // even persons with an empty id.
    const QString me = store.meUniqueId();
    auto people = store.peopleInGroups(groupIds);
    if (!people)
        return people.error();
    QList<std::shared_ptr<KTABPerson>> out;
    out.reserve(people->size());
    for (const vp::contacts::Person &p : people.value())
        if (me.isEmpty() || p.uniqueId != me)
            out.append(std::make_shared<KTABPerson>(p));
    return out;
}

bool KTSyncUtil::isSierraAndJapaneseCalendar()
{
    return false;
}
