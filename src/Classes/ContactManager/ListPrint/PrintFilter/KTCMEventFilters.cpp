// The stored event filters of the history views.
#include "KTCMEventFilters.h"

#include "ContactXML.h"
#include "KTLog/KTLogLevel.h"

namespace KTCMEventFilters {

// Loads and saves one history filter per dated view in the address book's root object. The view
// type picks both the attribute and the preset type, and an empty attribute name is the sign of an
// unsupported type that the other functions test for. Reading falls back to a fresh filter when
// nothing usable is stored; writing replaces the archive only after encoding has worked.
QString attributeForHistoryType(int historyType)
{
    switch (historyType) {
    case 2: return QStringLiteral("giftEventFilter");
    case 3: return QStringLiteral("appointmentEventFilter");
    case 4: return QStringLiteral("invitationEventFilter");
    case 5: return QStringLiteral("communicationLogEventFilter");
    default: return {};
    }
}

qint32 presetTypeForHistoryType(int historyType)
{
    // The offset of 4 turns view 2 into preset 6 and view 5 into preset 9.
    return historyType >= 2 && historyType <= 5 ? qint32(historyType + 4) : 0;
}

std::optional<KTCMPrintFilter> defaultFilter(int historyType)
{
    if (attributeForHistoryType(historyType).isEmpty())
        return std::nullopt;
    KTCMPrintFilter filter;
    filter.setEventFilterType(0);
    filter.setPresetType(presetTypeForHistoryType(historyType));
    return filter;
}

std::optional<KTCMPrintFilter> eventFilterByHistoryType(const ContactXML *root, int historyType)
{
    const QString key = attributeForHistoryType(historyType);
    if (!root || key.isEmpty())
        return std::nullopt;
    const QByteArray data = root->valueForKey(key).toByteArray();
    // A view that never had a filter is a normal case, so it gets the fresh one without a log
    // entry.
    if (data.isEmpty())
        return defaultFilter(historyType);
    vp::Error error;
    if (auto stored = KTCMPrintFilter::fromArchivedData(data, &error)) {
        // The kind follows the view the filter is stored for.
        stored->setPresetType(presetTypeForHistoryType(historyType));
        return stored;
    }
    KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2 ")
                   .arg(error.code())
                   .arg(error.localizedDescription()));
    return defaultFilter(historyType);
}

void setEventFilterByHistoryType(ContactXML *root, int historyType, const KTCMPrintFilter &filter)
{
    const QString key = attributeForHistoryType(historyType);
    if (!root || key.isEmpty())
        return;
    const QByteArray data = filter.archivedData();
    // An empty archive means that encoding failed; returning here keeps the filter stored before.
    if (data.isEmpty()) {
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(4866)
                       .arg(QStringLiteral("the history filter could not be archived")));
        return;
    }
    root->setValueForKey(data, key);
}

} // namespace KTCMEventFilters
