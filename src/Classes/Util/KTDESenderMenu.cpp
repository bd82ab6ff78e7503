// The entries of the sender pop-up.
#include "Classes/Util/KTDESenderMenu.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QVariantMap>

// The order of the blocks is the order in the pop-up. The special entries carry negative tags, so
// they can't collide with the sender indexes, which start at 0.
QList<KTDESenderMenu::MenuEntry> KTDESenderMenu::senderMenuEntries(bool hasMultipleValue, bool addBlankMenu)
{
    QList<MenuEntry> out;
    if (hasMultipleValue)
        out.append({vp::localizedString(QStringLiteral("MultipleValue")), -999, false});
    if (addBlankMenu) {
        out.append({vp::localizedString(QStringLiteral("DefaultSender")), -1, false});
        out.append({QString(), -2, true});
    }
    const QVariantList senders = vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders"));
    for (qsizetype i = 0; i < senders.size(); ++i) {
        const QVariantMap s = senders[i].toMap();
        // The three-text arg() fills all places in one pass, so a "%1" typed into a name stays as
        // typed. The result looks like "Office:Last First"; missing values leave their place
        // empty.
        out.append({QStringLiteral("%1:%2 %3")
                        .arg(s.value(QStringLiteral("name")).toString(),
                             s.value(QStringLiteral("LastName")).toString(),
                             s.value(QStringLiteral("FirstName")).toString()),
                    qint64(i), false});
    }
    return out;
}
