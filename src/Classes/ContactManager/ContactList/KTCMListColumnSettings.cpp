// Stored column widths of the contact list.
#include "KTCMListColumnSettings.h"

#include "KTCMWithoutUndo.h"

#include "KTCMFetch.h"
#include "ListWindowStatusBase.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ArchivedValues.h"
#include "Platform/Store/ManagedObjectContext.h"

namespace {

// Converts between a flat identifier-to-width map and the nested stored form, and picks the store
// by searchGroup. Both stores go through the same two converters, so they hold the same shape.
// Loading drops widths that are missing or out of range. A search-group save merges into what is
// stored, while any other save replaces the whole setting.
const QString kWidthKey = QStringLiteral("KTCMListTableColumnSettingWidth");
const QString kDefaultsKey = QStringLiteral("KTCMListTableColumnSetting");

QMap<QString, int> widthsOf(const QVariantMap &settings)
{
    QMap<QString, int> out;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const QVariant w = it.value().toMap().value(kWidthKey);
        // The isValid() test matters because an invalid QVariant converts to 0, which would pass
        // the range check as a real width. 0 and 10000 are kept; -1 and 10001 are dropped, and the
        // column is then absent from the result.
        if (w.isValid() && w.toInt() >= 0 && w.toInt() <= 10000)
            out.insert(it.key(), w.toInt());
    }
    return out;
}

QVariantMap settingsOf(const QMap<QString, int> &widths)
{
    QVariantMap out;
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        if (it.key() != QLatin1String("recordNumber"))
            out.insert(it.key(), QVariantMap {{kWidthKey, it.value()}});
    }
    return out;
}

} // namespace

namespace KTCMListColumnSettings {

QMap<QString, int> load(vp::ManagedObjectContext *context, bool searchGroup)
{
    if (searchGroup)
        return widthsOf(vp::UserDefaults::standard().dictionaryForKey(kDefaultsKey));
    ListWindowStatusBase *status = context ? KTCMFetch::fetchFirst<ListWindowStatusBase>(context) : nullptr;
    // No context, no status object and an empty archive all give an empty map, the same answer as
    // a failed decode below.
    if (!status || status->groupListColumnSetting().isEmpty())
        return {};
    const auto decoded = vp::ArchivedValues::valueForKey(*status, QStringLiteral("groupListColumnSetting"));
    if (!decoded.ok()) {
        KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2")
                       .arg(decoded.error().code())
                       .arg(decoded.error().localizedDescription()));
        return {};
    }
    return widthsOf(decoded->toMap());
}

void save(vp::ManagedObjectContext *context, bool searchGroup, const QMap<QString, int> &widths)
{
    if (searchGroup) {
        // Merging keeps the columns this list does not show: stored {a: 80, b: 120} saved with {a:
        // 90} becomes {a: 90, b: 120}.
        QVariantMap merged = vp::UserDefaults::standard().dictionaryForKey(kDefaultsKey);
        const QVariantMap mine = settingsOf(widths);
        for (auto it = mine.begin(); it != mine.end(); ++it)
            merged.insert(it.key(), it.value());
        vp::UserDefaults::standard().setObject(merged, kDefaultsKey);
        return;
    }
    vp::ManagedObject *status = context ? KTCMFetch::fetchFirstWithMoc(context, QStringLiteral("ListWindowStatus")) : nullptr;
    if (!status)
        return;
    KTCMPerformWithoutUndo(context, [&] {
        vp::ArchivedValues::setValueForKey(*status, settingsOf(widths), QStringLiteral("groupListColumnSetting"));
    });
}

} // namespace KTCMListColumnSettings
