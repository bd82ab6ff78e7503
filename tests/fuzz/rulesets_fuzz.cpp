// Search-rule set archives (the rules of smart and search groups and of the
// last searches): decoding, building the query, evaluating it on a contact
// and archiving the rule set again.
#include "FuzzSupport.h"

#include "Classes/SearchCore/KTCMPredicate.h"

#include <QDateTime>
#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QVariantMap contact{{QStringLiteral("lastName"), QStringLiteral("山田")},
                                     {QStringLiteral("lastNamePronunciation"), QStringLiteral("ﾔﾏﾀﾞ")},
                                     {QStringLiteral("organizationName"), QStringLiteral("㈱アオバ")},
                                     {QStringLiteral("dateOfBirth"), QDateTime::fromSecsSinceEpoch(500000000)},
                                     {QStringLiteral("age"), 40}};
    auto rules = KTCMPredicate::fromArchive(fuzz::bytes(data, size));
    if (!rules)
        return 0;
    KTCMPredicateContext context;
    context.now = QDateTime::fromSecsSinceEpoch(1774000000);
    (void)rules->makePredicate(context).evaluate(contact);
    const QByteArray again = rules->archivedData();
    if (rules->getPredicateUnitCount() < 10000) {
        auto back = KTCMPredicate::fromArchive(again);
        if (!back || !back->isEqual(*rules))
            fuzz::failed(QStringLiteral("a decoded rule set does not survive its own archive"));
    }
    return 0;
}
