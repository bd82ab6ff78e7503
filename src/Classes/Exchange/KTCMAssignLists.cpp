/*
 * Stores each named column assignment as an archive file in one folder shared by the whole
 * process. setFolder() has to run first: until then the folder is empty, names() and load() find
 * nothing, and save() fails. Loading and removing go through exists(), which checks the name
 * before a path is built from it, while save() does the same check itself. An assignment passes
 * through a variant map on its way to and from the file, next to the two bookkeeping entries.
 */
#include "KTCMAssignLists.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCSVItemKeys.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileNames.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &folderPath()
{
    static QString path;
    return path;
}

const QString kFirstRow = QStringLiteral("CSV_FIRSTROW_CHECK");
const QString kVersion = QStringLiteral("CSV_WARIATE_VER");

// Joins without checking, so callers must have established that the folder is set and the name is
// valid.
QString pathOf(const QString &name)
{
    return QDir(folderPath()).filePath(name);
}

} // namespace

void KTCMAssignLists::setFolder(const QString &path)
{
    folderPath() = path;
}

QString KTCMAssignLists::folder()
{
    return folderPath();
}

bool KTCMAssignLists::isValidName(const QString &name)
{
    return vp::isSafeFileName(name);
}

QStringList KTCMAssignLists::names()
{
    // Needed because QDir takes an empty path for the current directory, whose files would then be
    // listed as assignments.
    if (folderPath().isEmpty())
        return {};
    QStringList out;
    // Files whose names fail isValidName() are left out, since exists() and load() would refuse
    // them anyway.
    for (const QFileInfo &info : QDir(folderPath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (isValidName(info.fileName()))
            out << info.fileName();
    return out;
}

bool KTCMAssignLists::exists(const QString &name)
{
    return !folderPath().isEmpty() && isValidName(name) && QFileInfo(pathOf(name)).isFile();
}

std::optional<KTCMAssignLists::List> KTCMAssignLists::load(const QString &name)
{
    if (!exists(name))
        return std::nullopt;
    vp::KeyedUnarchiver::Options options;
    options.allowedClasses = vp::KeyedUnarchiver::propertyListClasses();
    options.maxObjects = 10000;
    const auto root = vp::KeyedUnarchiver::unarchivedObjectFromFile(pathOf(name), options);
    if (!root.ok() || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = root->toMap();
    // Lists of older versions hold one column a key, counted from 0.
    const bool old = !map.contains(kVersion);
    List list;
    // A missing entry converts to 0 and so means that the first record is not skipped.
    list.skipFirstRecord = map.value(kFirstRow).toInt() == 1;
    const QStringList keys = KTCSVItemKeys::all();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A key that is not a known item is passed over without failing the rest of the list.
        if (!keys.contains(it.key()))
            continue;
        QList<int> columns;
        // A single old column 0 becomes column 1. In a list with a version entry a bare number
        // takes the other branch, where toList() makes it empty and the key is dropped.
        if (old && it.value().canConvert<int>() && it.value().typeId() != QMetaType::QVariantList) {
            columns << it.value().toInt() + 1;
        } else {
            for (const QVariant &v : it.value().toList())
                columns << v.toInt();
        }
        // Runs after the conversion, so the range applies to columns counted from 1. An entry that
        // is no number converts to 0 and goes here too.
        columns.removeIf([](int c) { return c < 1 || c > 4096; });
        if (!columns.isEmpty())
            list.assignment.insert(it.key(), columns);
    }
    // Reached with nothing when every key was unknown or lost all its columns; the caller cannot
    // tell this from an unreadable file.
    if (list.assignment.isEmpty())
        return std::nullopt;
    return list;
}

bool KTCMAssignLists::save(const QString &name, const List &list, QString *message)
{
    // The message pointer is written without a test on each failure path, so it must not be null.
    // Success leaves the message alone.
    if (!isValidName(name)) {
        *message = QStringLiteral("「%1」は名前に使えません。「/」や先頭の「.」のない名前を入力してください。").arg(name);
        return false;
    }
    if (folderPath().isEmpty() || !QDir().mkpath(folderPath())) {
        *message = QStringLiteral("設定を保存するフォルダを作れません。");
        return false;
    }
    QVariantMap map;
    for (auto it = list.assignment.cbegin(); it != list.assignment.cend(); ++it) {
        QVariantList columns;
        for (int c : it.value())
            columns << c;
        map.insert(it.key(), columns);
    }
    map.insert(kFirstRow, list.skipFirstRecord ? 1 : 0);
    // load() only looks for the presence of this entry, so even an empty version string marks the
    // columns as counted from 1.
    map.insert(kVersion, vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString());
    vp::Error error;
    if (!vp::KeyedArchiver::archiveToFile(pathOf(name), map, &error)) {
        *message = vp::localizedString(QStringLiteral("CSV Export Assign Save Error")).replace(QStringLiteral("%@"), name) +
                   QLatin1Char('\n') + vp::presentableDescription(error);
        return false;
    }
    return true;
}

void KTCMAssignLists::remove(const QString &name)
{
    if (exists(name))
        QFile::remove(pathOf(name));
}
