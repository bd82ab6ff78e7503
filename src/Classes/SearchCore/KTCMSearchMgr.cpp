#include "KTCMSearchMgr.h"

#include "KTCMPredicUtil.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

QString keyFor(KTCMSearchMgr::Sender sender)
{
    return sender == KTCMSearchMgr::Sender::SearchField ? QStringLiteral("KTCMv1520LastSearchPredicateSearchField")
                                                        : QStringLiteral("KTCMv1520LastSearchPredicateSearchGeneral");
}

} // namespace

namespace KTCMSearchMgr {

std::optional<KTCMPredicate> getUserDefault(Sender sender)
{
    KTCMPredicate::registerArchiving();
    const QByteArray data = vp::UserDefaults::standard().dataForKey(keyFor(sender));
    if (!data.isEmpty()) {
        auto value = vp::KeyedUnarchiver::unarchivedObject(
            data, vp::KeyedUnarchiver::propertyListClasses() << QString::fromLatin1(KTCMPredicate::ClassName));
        if (value.ok())
            if (auto ruleSet = KTCMPredicate::fromVariant(value.value()))
                return ruleSet;
    }
    if (sender == Sender::SearchField)
        return KTCMPredicUtil::predicateWithTemplate(KTCMPredicUtil::predicateTemplatePath(), QString(), 0, false,
                                                     false);
    return std::nullopt;
}

void setUserDefault(const KTCMPredicate &ruleSet, Sender sender)
{
    KTCMPredicate::registerArchiving();
    const auto data = vp::KeyedArchiver::archivedData(ruleSet.toVariant());
    if (data.ok())
        vp::UserDefaults::standard().setObject(data.value(), keyFor(sender));
}

} // namespace KTCMSearchMgr
