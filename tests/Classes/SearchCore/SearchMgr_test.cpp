// The search manager: the defaults of both kinds of last rule set, which key
// each sender writes, unreadable stored archives, and applying a rule set
// with and without a filter between the start and end notifications.
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Gives each test an empty settings folder. The manager is one shared object for the whole
// process, so only the stored settings start afresh; anything the manager itself holds lasts from
// test to test.
class SearchMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the reset, so that the defaults opened afterwards find the temporary folder
        // and not the user's own settings.
        qputenv("VARNO_CONFIG_HOME", dir.path().toUtf8());
        vp::UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        // Runs while the folder still exists, since dir is removed only when the fixture is
        // destroyed after TearDown.
        vp::UserDefaults::resetStandardUserDefaults();
        qunsetenv("VARNO_CONFIG_HOME");
    }
    QTemporaryDir dir;
    KTCMSearchMgr &manager = KTCMSearchMgr::sharedKTCMSearchMgr();
};

// A set with one active rule on the contact's sex. In the search test below, operator 25 selects
// the two contacts marked 男 out of three.
KTCMPredicate genderRule(qint64 op)
{
    KTCMPredicate rules;
    // Creates the unit; without it there would be nothing at index 0 to fill in.
    rules.setPredicateUnitCount(1);
    KTCMPredicateUnit *u = rules.getPredicateUnitAtIndex(0);
    u->setIsUse(true);
    u->setSearchKeyType(6);
    u->setOperatorType(op);
    u->setCompoundType(1);
    return rules;
}

} // namespace

TEST_F(SearchMgr, DefaultsWithNothingStored)
{
    const auto field = manager.getUserDefault(KTCMSearchMgr::Sender::SearchField);
    ASSERT_TRUE(field);
    EXPECT_GE(field->getPredicateUnitCount(), 1);
    EXPECT_FALSE(field->getPredicateUnitAtIndex(0)->getCaseSensitive());
    const auto general = manager.getUserDefault(KTCMSearchMgr::Sender::General);
    ASSERT_TRUE(general);
    ASSERT_EQ(general->getPredicateUnitCount(), 1);
    EXPECT_EQ(general->getPredicateUnitAtIndex(0)->getPredicCond(), nullptr);
    // A rule without a condition gives a null query, which is what lets the search test below show
    // all three contacts for this default.
    EXPECT_TRUE(general->predicate().isNull());
}

TEST_F(SearchMgr, EachSenderWritesOnlyItsOwnKey)
{
    const QString fieldKey = KTCMSearchMgr::userDefaultKey(KTCMSearchMgr::Sender::SearchField);
    const QString generalKey = KTCMSearchMgr::userDefaultKey(KTCMSearchMgr::Sender::General);
    // The names are spelled out because rule sets already stored are looked up under them; a
    // changed spelling would leave those unfound.
    EXPECT_EQ(fieldKey, QStringLiteral("KTCMv1520LastSearchPredicateSearchField"));
    EXPECT_EQ(generalKey, QStringLiteral("KTCMv1520LastSearchPredicateSearchGeneral"));
    ASSERT_TRUE(manager.setUserDefault(genderRule(25), KTCMSearchMgr::Sender::SearchField));
    EXPECT_FALSE(vp::UserDefaults::standard().dataForKey(fieldKey).isEmpty());
    // Checked between the two writes, while the general key must still be empty.
    EXPECT_TRUE(vp::UserDefaults::standard().dataForKey(generalKey).isEmpty());
    ASSERT_TRUE(manager.setUserDefault(genderRule(26), KTCMSearchMgr::Sender::General));
    // The two sets differ in their operator, 25 against 26, so swapped keys would be noticed.
    EXPECT_TRUE(manager.getUserDefault(KTCMSearchMgr::Sender::SearchField)->isEqual(genderRule(25)));
    EXPECT_TRUE(manager.getUserDefault(KTCMSearchMgr::Sender::General)->isEqual(genderRule(26)));
    // A stored search-field rule set is kept by the default writer.
    EXPECT_TRUE(manager.setDefaultUserDefault());
    EXPECT_TRUE(manager.getUserDefault(KTCMSearchMgr::Sender::SearchField)->isEqual(genderRule(25)));
    // Takes no sender: both keys must be empty afterwards.
    manager.removeUserDefault();
    EXPECT_TRUE(vp::UserDefaults::standard().dataForKey(fieldKey).isEmpty());
    EXPECT_TRUE(vp::UserDefaults::standard().dataForKey(generalKey).isEmpty());

    // An archive that cannot be opened gives no rule set.
    vp::UserDefaults::standard().setObject(QByteArray("not an archive"), generalKey);
    EXPECT_FALSE(manager.getUserDefault(KTCMSearchMgr::Sender::General));
}

TEST_F(SearchMgr, SearchesRunBetweenTheNotifications)
{
    QStringList seen;
    bool searchingAtStart = false;
    auto start = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMStartSearchContactXMLItemNotification"), &manager, [&](const vp::Notification &) {
            seen << QStringLiteral("start");
            // Sampled inside the notification because the search is already over when startSearch
            // returns.
            searchingAtStart = manager.isSearching();
        });
    auto end = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMEndSearchContactXMLItemNotification"), &manager,
        [&](const vp::Notification &) { seen << QStringLiteral("end"); });

    const QList<QVariantMap> contacts{{{QStringLiteral("sex"), QStringLiteral("男")}},
                                      {{QStringLiteral("sex"), QStringLiteral("女")}},
                                      {{QStringLiteral("sex"), QStringLiteral("男")}}};
    // Shared by the two callbacks below: the first stores the filter and the second counts with
    // it. The counts come out right only if the manager sets the filter before it rearranges.
    vp::Predicate filter;
    // Starts at -1 so that a list that was never rearranged differs from one with no matches,
    // which gives 0.
    int shown = -1;
    const KTCMSearchMgr::ArrayController list{[&](const vp::Predicate &p) { filter = p; },
                                              [&] {
                                                  seen << QStringLiteral("rearrange");
                                                  shown = 0;
                                                  for (const QVariantMap &c : contacts)
                                                      shown += filter.evaluate(c) ? 1 : 0;
                                              }};
    EXPECT_TRUE(manager.startSearch(genderRule(25), list, false, KTCMSearchMgr::Sender::General));
    EXPECT_EQ(seen, (QStringList{"start", "rearrange", "end"}));
    EXPECT_TRUE(searchingAtStart);
    EXPECT_FALSE(manager.isSearching());
    EXPECT_EQ(shown, 2);
    // A rule set without a query shows every contact; with a filter, the filter's.
    const KTCMPredicate none = KTCMSearchMgr::defaultSettingForSearchGeneral();
    manager.startSearch(none, list, false, KTCMSearchMgr::Sender::General);
    EXPECT_EQ(shown, 3);
    KTCMPredicate women;
    // This set has a ready query and no rules, so it acts purely as a filter.
    women.setPredicate(vp::Predicate::format(QStringLiteral("sex == %@"), {QStringLiteral("女")}));
    manager.startSearch(none, women, list, false, KTCMSearchMgr::Sender::General);
    EXPECT_EQ(shown, 1);
    manager.startSearch(genderRule(25), women, list, false, KTCMSearchMgr::Sender::General);
    // The rules and the filter must both hold. One asks for 男 and the other for 女, so no contact
    // is left, while the filter alone gave 1.
    EXPECT_EQ(shown, 0);
    // Writing the last rule set is asked for by the caller.
    EXPECT_TRUE(vp::UserDefaults::standard()
                    .dataForKey(KTCMSearchMgr::userDefaultKey(KTCMSearchMgr::Sender::General))
                    .isEmpty());
    // The third argument asks for the rule set to be stored. The earlier calls passed false, and
    // the key was still empty after them.
    manager.startSearch(genderRule(26), list, true, KTCMSearchMgr::Sender::General);
    EXPECT_TRUE(manager.getUserDefault(KTCMSearchMgr::Sender::General)->isEqual(genderRule(26)));
    // Ending a search that does not run still tells the window.
    seen.clear();
    manager.cancelSearch();
    // One end notification and no start: seen was cleared just before, so nothing from the earlier
    // searches counts.
    EXPECT_EQ(seen, QStringList{"end"});
}
