/*
 * Runs a search by turning a rule set into a predicate, handing it to the caller's list callbacks
 * and posting a notification before and after. Both startSearch forms end in apply, which raises
 * the searching flag and lowers it again. Stored rule sets are archives in the user defaults, one
 * key per sender kind: setUserDefault writes them, and getUserDefault reads them back or falls
 * back to a built-in default. The shared instance itself holds nothing but the flag.
 */
#include "KTCMSearchMgr.h"

#include "KTCMPredicUtil.h"

#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

const QString kStart = QStringLiteral("KTCMStartSearchContactXMLItemNotification");
const QString kEnd = QStringLiteral("KTCMEndSearchContactXMLItemNotification");

} // namespace

KTCMSearchMgr &KTCMSearchMgr::sharedKTCMSearchMgr()
{
    static KTCMSearchMgr shared;
    return shared;
}

// Every sender other than SearchField maps to the same key, so the dialog and the group
// controllers replace each other's last rule set.
QString KTCMSearchMgr::userDefaultKey(Sender sender)
{
    return sender == Sender::SearchField ? QStringLiteral("KTCMv1520LastSearchPredicateSearchField")
                                         : QStringLiteral("KTCMv1520LastSearchPredicateSearchGeneral");
}

bool KTCMSearchMgr::apply(const vp::Predicate &query, const KTCMPredicate &ruleSet, const ArrayController &c,
                          bool writeUserDefault, Sender sender)
{
    m_isSearching = true;
    auto &center = vp::NotificationCenter::defaultCenter();
    center.postNotification(kStart, this);
    // Either callback may be unset; calling an empty std::function would throw, so each is tested
    // first. The filter goes in before the rearranging so that the new order is built from the new
    // filter.
    if (c.setFilterPredicate)
        c.setFilterPredicate(query);
    if (c.rearrangeObjects)
        c.rearrangeObjects();
    // Observers of this notification still see isSearching() as true, and the rule set is not
    // stored yet, because both steps follow below.
    center.postNotification(kEnd, this);
    if (writeUserDefault)
        setUserDefault(ruleSet, sender);
    m_isSearching = false;
    return true;
}

bool KTCMSearchMgr::startSearch(const KTCMPredicate &ruleSet, const ArrayController &c, bool writeUserDefault,
                                Sender sender, const KTCMPredicateContext &context)
{
    return apply(ruleSet.predicate(context), ruleSet, c, writeUserDefault, sender);
}

bool KTCMSearchMgr::startSearch(const KTCMPredicate &ruleSet, const KTCMPredicate &filter, const ArrayController &c,
                                bool writeUserDefault, Sender sender, const KTCMPredicateContext &context)
{
    // Null queries are dropped before the AND. With a rule set that has no condition and a filter
    // that has one, parts holds just the filter's query; with neither, a null predicate reaches
    // apply.
    QList<vp::Predicate> parts;
    for (const vp::Predicate &p : {ruleSet.predicate(context), filter.predicate(context)})
        if (!p.isNull())
            parts << p;
    // Only ruleSet is passed on for storing; the filter narrows this one search and is not
    // remembered.
    return apply(parts.isEmpty() ? vp::Predicate() : vp::Predicate::andPredicate(parts), ruleSet, c,
                 writeUserDefault, sender);
}

void KTCMSearchMgr::cancelSearch()
{
    vp::NotificationCenter::defaultCenter().postNotification(kEnd, this);
    m_isSearching = false;
}

std::optional<KTCMPredicate> KTCMSearchMgr::getUserDefault(Sender sender) const
{
    const QByteArray data = vp::UserDefaults::standard().dataForKey(userDefaultKey(sender));
    // A missing entry and an empty one are treated alike: both give the default for the sender's
    // kind.
    if (data.isEmpty()) {
        if (sender == Sender::SearchField)
            return defaultSettingForSearchField();
        return defaultSettingForSearchGeneral();
    }
    QString error;
    auto ruleSet = KTCMPredicate::fromArchive(data, &error);
    if (!ruleSet)
        KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2 ")
                       .arg(4864)
                       .arg(error));
    return ruleSet;
}

bool KTCMSearchMgr::setUserDefault(const KTCMPredicate &ruleSet, Sender sender)
{
    const QByteArray data = ruleSet.archivedData();
    if (data.isEmpty())
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(4866)
                       .arg(QStringLiteral("the rule set could not be archived")));
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setObject(data, userDefaultKey(sender));
    return defaults.synchronize();
}

// Seeds the search field's entry alone, and only while nothing is stored there, so a rule set the
// user has already used is kept.
bool KTCMSearchMgr::setDefaultUserDefault()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    if (!defaults.dataForKey(userDefaultKey(Sender::SearchField)).isEmpty())
        return true;
    const auto ruleSet = defaultSettingForSearchField();
    const QByteArray data = ruleSet ? ruleSet->archivedData() : QByteArray();
    if (data.isEmpty())
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(4866)
                       .arg(QStringLiteral("no search-field rule set to archive")));
    defaults.setObject(data, userDefaultKey(Sender::SearchField));
    return defaults.synchronize();
}

// Once both keys are gone, getUserDefault answers with the built-in defaults again.
void KTCMSearchMgr::removeUserDefault()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.removeObjectForKey(userDefaultKey(Sender::SearchField));
    defaults.removeObjectForKey(userDefaultKey(Sender::General));
    defaults.synchronize();
}

std::optional<KTCMPredicate> KTCMSearchMgr::defaultSettingForSearchField()
{
    return KTCMPredicUtil::predicateWithTemplate(KTCMPredicUtil::predicateTemplatePath(), QString(), 0, false,
                                                 false);
}

KTCMPredicate KTCMSearchMgr::defaultSettingForSearchGeneral()
{
    KTCMPredicate ruleSet;
    // The unit must exist before it can be fetched by index, so the count is set first.
    ruleSet.setPredicateUnitCount(1);
    KTCMPredicateUnit *u = ruleSet.getPredicateUnitAtIndex(0);
    u->setIsUse(true);
    u->setCompoundType(1);
    return ruleSet;
}
