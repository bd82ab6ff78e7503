// Pieces the postal look-up service and its candidate panels share: the
// texts of the postal string table, the dictionaries' paths and the fields of
// a candidate row.
#include "Classes/JapaneseText/PostalSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"

#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace postal {

QString text(const char *key)
{
    // The table is read for a key once: every candidate line asks for the
    // same few marker texts.
    static std::mutex mutex;
    static QHash<QByteArray, QString> known;
    static const vp::Bundle *knownFor = nullptr;
    const vp::Bundle *bundle = &vp::Bundle::mainBundle();
    // Looked up without a copy of the key; only a new entry keeps one.
    const QByteArray k = QByteArray::fromRawData(key, qstrlen(key));
    {
        std::lock_guard lock(mutex);
        if (knownFor != bundle) {
            knownFor = bundle;
            known.clear();
        }
        const auto it = known.constFind(k);
        if (it != known.cend())
            return *it;
    }
    // Without the table the key itself would come back, and its letters
    // would act as markers and file names.
    const QString name = QString::fromUtf8(key);
    const QString found = vp::localizedString(name, QStringLiteral("LUDic"));
    const QString value = found == name ? QString(QLatin1String("")) : found;
    std::lock_guard lock(mutex);
    if (knownFor == bundle)
        known.insert(QByteArray(key), value);
    return value;
}

namespace {

std::mutex locatorMutex;

UserCopyLocator &userCopyLocator()
{
    static UserCopyLocator locator;
    return locator;
}

} // namespace

void setUserCopyLocator(UserCopyLocator locator)
{
    std::lock_guard lock(locatorMutex);
    userCopyLocator() = std::move(locator);
}

QString resourcePath(const char *fileNameKey)
{
    const QString name = text(fileNameKey);
    if (!name.isEmpty()) {
        QString userCopy;
        {
            std::lock_guard lock(locatorMutex);
            if (userCopyLocator())
                userCopy = userCopyLocator()(fileNameKey);
        }
        if (!userCopy.isEmpty() && QFileInfo(userCopy).isFile())
            return userCopy;
        // A copy an earlier release downloaded stays in use until a newer
        // one arrives at the user's content path.
        const QString earlier = vp::Paths::userDictionariesDirectory() + QLatin1Char('/') + name;
        if (QFileInfo(earlier).isFile())
            return earlier;
    }
    const QString found = vp::Paths::findResource(name);
    if (!found.isEmpty())
        return found;
    const QStringList dirs = vp::Paths::resourceDirectories();
    return dirs.isEmpty() ? name : dirs.first() + QLatin1Char('/') + name;
}

QString candidateZip(const QList<QStringList> &candidates, int row)
{
    return (row >= 0 && row < candidates.size()) ? candidates.at(row).value(0) : QString(QLatin1String(""));
}

QString candidateOffice(const QList<QStringList> &candidates, int row)
{
    if (row < 0 || row >= candidates.size() || candidates.at(row).size() < 4)
        return QString(QLatin1String(""));
    return candidates.at(row).at(3);
}

} // namespace postal
