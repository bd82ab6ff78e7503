// History entries as the contact list uses them: greeting column identifiers,
// copy dictionaries there and back, a contact's whole history copied onto
// another, greeting cells, the sorted entry lists of the event views and the
// sums of the selected entries.
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryParsedColumnIdentifier.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

namespace {

// A bare book: a context with no root, master tables or default categories, so each test makes
// exactly the objects it counts. The unnamed namespace keeps it apart from types of the same name
// in other tests.
struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context =
        std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    // One number serves as both the category's identity and its place in the order. Column
    // identifiers find the category by priorityForEditing; 0 is the one that CardNY columns look
    // for.
    vp::ManagedObject *category(const QString &name, int priority)
    {
        vp::ManagedObject *c = context->insertNewObject(u"HistoryGreetingCategory"_qs);
        c->setValueForKey(name, u"name"_qs);
        c->setValueForKey(priority, u"priorityForEditing"_qs);
        c->setValueForKey(priority, u"orderNumber"_qs);
        return c;
    }
    ContactXMLItem *contact(const QString &name)
    {
        auto *c = context->insertNewObject<ContactXMLItem>(u"ContactXMLItem"_qs);
        c->setValueForKey(name, u"lastName"_qs);
        return c;
    }
    // Sets the stored attributes directly, with the date as plain seconds in "dateData". The order
    // of the calls matters too, since a contact's stored order decides between equal entries in
    // the sort test.
    vp::ManagedObject *gift(ContactXMLItem *c, qint64 seconds, int amount)
    {
        vp::ManagedObject *g = context->insertNewObject(u"HistoryGiftItem"_qs);
        g->setValueForKey(seconds, u"dateData"_qs);
        g->setValueForKey(amount, u"amount"_qs);
        g->setToOne(u"contactXMLItem"_qs, c);
        return g;
    }
};

TEST(History, GreetingColumnIdentifiers)
{
    // The signed number at the end is an offset from the year passed in: with 2024, +01 is 2025
    // and -02 is 2022. Custom categories are 999 plus their number, so Custom3 is 1002. Custom0
    // and a custom column without a number are refused, while Postcard parses but names no
    // category.
    const struct {
        const char *id;
        bool parses;
        int category; // -1: none
        int year;
        // The attribute key on the entry. The spelling "memoRecieved" is the key in use and has to
        // be kept as it is.
        const char *property;
    } cases[] = {
        {"greetingSentCardNY+01", true, 0, 2025, "sent"},
        {"greetingReceivedMailHSMemo-02", true, 3, 2022, "memoRecieved"},
        {"greetingSentCustom3+00", true, 1002, 2024, "sent"},
        {"greetingSentCustomMemo3+00", true, 1002, 2024, "memo"},
        {"greetingSentCustom0+00", false, -1, 0, ""},
        {"greetingSentCustomMemo+00", false, -1, 0, ""},
        {"greetingSentPostcard+00", true, -1, 2024, "sent"},
    };
    for (const auto &c : cases) {
        const auto p = KTCMHistoryParsedColumnIdentifier::parse(QLatin1String(c.id), 2024);
        ASSERT_EQ(p.has_value(), c.parses) << c.id;
        // A refused identifier has no parts to compare, and reading them would dereference an
        // empty optional.
        if (!p)
            continue;
        EXPECT_EQ(p->categoryNumber.value_or(-1), c.category) << c.id;
        EXPECT_EQ(p->year, c.year) << c.id;
        EXPECT_EQ(p->propertyName, QLatin1String(c.property)) << c.id;
    }
    // The key holds the resolved year and the category number, not the offset, so it names the
    // same entry whatever the current year is.
    EXPECT_EQ(KTCMHistoryParsedColumnIdentifier::parse(u"greetingSentCardNY+01"_qs, 2024)->cacheKeyForItem(), u"2025:0"_qs);
    // Not a greeting identifier: nothing set.
    const auto plain = KTCMHistoryParsedColumnIdentifier::parse(u"appointmentDate"_qs, 2024);
    // Other columns give a result too, merely with its parts unset. Whether a column is a greeting
    // is told by basePart or categoryNumber, not by the optional.
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->basePart.isEmpty());
    EXPECT_FALSE(plain->categoryNumber);

    // The position in the list is the stored state: 0 is no mark, 1 sent, 2 mourning. The received
    // summer card has one mark besides the empty one, and a memo column has no states.
    EXPECT_EQ(KTCMContactListHistoryDataSource::greetingStateNames(u"greetingSentCardNY+00"_qs),
              (QStringList{QString(), u"送"_qs, u"喪"_qs}));
    EXPECT_EQ(KTCMContactListHistoryDataSource::greetingStateNames(u"greetingReceivedCardHS+00"_qs),
              (QStringList{QString(), u"受"_qs}));
    EXPECT_TRUE(KTCMContactListHistoryDataSource::greetingStateNames(u"greetingSentCardNYMemo+00"_qs).isEmpty());
}

TEST(History, CopyDictionaryThereAndBack)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    vp::ManagedObject *g = b.gift(a, 790000000, 5000);
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it then convert to the same pair.
    for (auto [k, v] : {std::pair{"category", QVariant(1)}, {"memo", u"お礼"_qs}, {"name", u"そうめん"_qs},
                        {"subtype", u"お中元"_qs}, {"eventName", u"夏"_qs}})
        g->setValueForKey(v, QLatin1String(k));
    const QVariantMap d = KTCMHistoryItemUtil::dictionaryToCopy(g);
    QStringList keys = d.keys();
    keys.sort();
    // The dictionary holds the class name beside the properties, the date under "date" instead of
    // the stored "dateData", and no link to the contact. That is why it can be applied to a
    // different one.
    EXPECT_EQ(keys, (QStringList{u"amount"_qs, u"category"_qs, u"date"_qs, u"eventName"_qs,
                                 u"kKTCMAbstractHistoryClassNameKey"_qs, u"memo"_qs, u"name"_qs, u"subtype"_qs}));
    EXPECT_EQ(d.value(u"kKTCMAbstractHistoryClassNameKey"_qs), u"HistoryGiftItem"_qs);

    ContactXMLItem *other = b.contact(u"井上"_qs);
    // The class name in the dictionary decides which kind of object is made, and the contact given
    // becomes its owner.
    vp::ManagedObject *copy = KTCMHistoryItemUtil::objectFromDictionary(d, other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(KTCMHistoryItemUtil::contactOf(copy), other);
    // Compares by the same property list that copying uses, so a property added there is checked
    // here as well.
    for (const QString &p : KTCMHistoryItemUtil::propertyNamesToCopy(u"HistoryGiftItem"_qs))
        EXPECT_EQ(KTCMHistoryItemUtil::value(copy, p), KTCMHistoryItemUtil::value(g, p)) << p.toStdString();

    // No class name, or one of no history kind, makes nothing.
    QVariantMap bad = d;
    bad.remove(u"kKTCMAbstractHistoryClassNameKey"_qs);
    EXPECT_EQ(KTCMHistoryItemUtil::objectFromDictionary(bad, other), nullptr);
    bad.insert(u"kKTCMAbstractHistoryClassNameKey"_qs, u"ContactXMLItem"_qs);
    EXPECT_EQ(KTCMHistoryItemUtil::objectFromDictionary(bad, other), nullptr);
    EXPECT_EQ(KTCMHistoryItemUtil::pasteBoardType(u"HistoryGiftItem"_qs), u"KTCMHistoryGiftItemPasteBoard"_qs);
    // An empty type marks a kind that is not copied through the pasteboard.
    EXPECT_TRUE(KTCMHistoryItemUtil::pasteBoardType(u"HistoryGreetingItem"_qs).isEmpty());
}

TEST(History, WholeHistoryOfAContactCopiedWithGreetingCategories)
{
    Book source;
    vp::ManagedObject *ny = source.category(u"年賀状"_qs, 0);
    ContactXMLItem *a = source.contact(u"青木"_qs);
    vp::ManagedObject *gi = source.context->insertNewObject(u"HistoryGreetingItem"_qs);
    gi->setValueForKey(2025, u"year"_qs);
    gi->setValueForKey(1, u"sent"_qs);
    gi->setValueForKey(u"ありがとう"_qs, u"memo"_qs);
    gi->setToOne(u"historyGreetingCategory"_qs, ny);
    gi->setToOne(u"contactXMLItem"_qs, a);
    source.gift(a, 1000, 300);
    // The result maps each entity name to a list with one dictionary for each entry of that kind.
    const QVariantMap history = KTCMHistoryDataManager::historyDictionaryForContactXMLItem(a);
    EXPECT_EQ(history.value(u"HistoryGreetingItem"_qs).toList().size(), 1);
    EXPECT_EQ(history.value(u"HistoryGiftItem"_qs).toList().size(), 1);

    // Into another book that has no such category: it is made.
    Book target;
    ContactXMLItem *t = target.contact(u"青木"_qs);
    const auto made = KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(history, t);
    // One greeting entry and one gift. The rest of the test looks into the book they were made in.
    ASSERT_EQ(made.size(), 2);
    KTCMContactListHistoryDataSource ds(target.context.get());
    // The copied greeting is of 2025, so with this year set the "+00" columns refer to it.
    ds.setCurrentYear(2025);
    vp::ManagedObject *cat = KTCMHistoryDataManager::findCategoryWithName(u"年賀状"_qs, target.context.get(), false);
    ASSERT_NE(cat, nullptr);
    // A user-defined category: priority past the built-in numbers.
    const int number = cat->valueForKey(u"priorityForEditing"_qs).toInt();
    // The category had number 0 in the source book and gets one from 1000 up here: categories are
    // carried over by name, not by number.
    EXPECT_GE(number, 1000);
    // Turns the category number back into the custom column's number: 1000 becomes Custom1.
    const QString column = QStringLiteral("greetingSentCustom%1+00").arg(number - 999);
    EXPECT_EQ(ds.greetingValue(t, column).toInt(), 1);
    EXPECT_EQ(ds.greetingValue(t, QStringLiteral("greetingSentCustomMemo%1+00").arg(number - 999)).toString(),
              u"ありがとう"_qs);
    EXPECT_EQ(target.context->fetch(u"HistoryGreetingCategory"_qs).size(), 1) << "found again, not made twice";
    // A second load finds the category by its name, so the count stays at one.
    KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(history, t);
    EXPECT_EQ(target.context->fetch(u"HistoryGreetingCategory"_qs).size(), 1);

    // A malformed history dictionary makes nothing and does not crash.
    const QVariantMap junk = {{u"HistoryGiftItem"_qs, QVariantList{1, u"x"_qs}}, {u"Other"_qs, QVariantList{QVariantMap{}}}};
    EXPECT_TRUE(KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(junk, t).isEmpty());
    // Values of the wrong types are dropped or read as the attribute's type, never a crash.
    const QVariantMap wrong = {{u"HistoryGiftItem"_qs,
                                QVariantList{QVariantMap{{u"amount"_qs, u"abc"_qs}, {u"category"_qs, 1e30},
                                                         {u"date"_qs, u"not a date"_qs},
                                                         {u"memo"_qs, QVariantList{1, 2}}}}}};
    const auto odd = KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(wrong, t);
    // Unusable values do not reject the entry; it is made without them.
    ASSERT_EQ(odd.size(), 1);
    // A list given as the memo must not end up in it as text.
    EXPECT_FALSE(KTCMHistoryItemUtil::value(odd[0], u"memo"_qs).toString().contains(u'1'));
}

TEST(History, ANewContactGetsItsGreetingEntries)
{
    Book b;
    vp::ManagedObject *root = b.context->insertNewObject(u"HistoryGreeting"_qs);
    // The years shown begin with the one after the current year, so three years from 2024 are
    // 2025, 2024 and 2023.
    root->setValueForKey(3, u"numberOfYearsToShow"_qs);
    vp::ManagedObject *ny = b.category(u"年賀状"_qs, 0);
    vp::ManagedObject *hs = b.category(u"暑中見舞い"_qs, 2);
    // Both categories hang on the greeting root, which also holds the number of years.
    ny->setToOne(u"historyGreeting"_qs, root);
    hs->setToOne(u"historyGreeting"_qs, root);
    ContactXMLItem *a = b.contact(u"青木"_qs);
    // One entry exists already: it is kept, not doubled.
    vp::ManagedObject *kept = b.context->insertNewObject(u"HistoryGreetingItem"_qs);
    kept->setValueForKey(2024, u"year"_qs);
    kept->setToOne(u"historyGreetingCategory"_qs, ny);
    kept->setToOne(u"contactXMLItem"_qs, a);
    const auto made = KTCMHistoryDataManager::fillHistoryContactXMLItem(a, 2024);
    EXPECT_EQ(made.size(), 5) << "2025, 2024, 2023 for two categories, less the one there";
    EXPECT_EQ(a->toMany(u"historyGreetingItems"_qs).size(), 6);
    // With every entry in place a second call makes nothing, so filling can be repeated.
    EXPECT_TRUE(KTCMHistoryDataManager::fillHistoryContactXMLItem(a, 2024).isEmpty());
    KTCMContactListHistoryDataSource ds(b.context.get());
    ds.setCurrentYear(2024);
    EXPECT_NE(ds.greetingItem(a, u"greetingSentCardNY+01"_qs), nullptr);
    // Compared by pointer: the entry that was there is the one found, not a new one with the same
    // values.
    EXPECT_EQ(ds.greetingItem(a, u"greetingSentCardNY+00"_qs), kept);
    // Two years back from 2024 is 2022, outside the three years filled.
    EXPECT_EQ(ds.greetingItem(a, u"greetingSentCardNY-02"_qs), nullptr);
    // A book without a greeting history gives nothing.
    Book bare;
    EXPECT_TRUE(KTCMHistoryDataManager::fillHistoryContactXMLItem(bare.contact(u"井上"_qs), 2024).isEmpty());
}

TEST(History, GreetingCellsReadAndWriteTheEntryOfTheYear)
{
    Book b;
    vp::ManagedObject *ny = b.category(u"年賀状"_qs, 0);
    ContactXMLItem *a = b.contact(u"青木"_qs);
    vp::ManagedObject *gi = b.context->insertNewObject(u"HistoryGreetingItem"_qs);
    // An entry of 2025, seen from the current year 2024 set below, is the "+01" column.
    gi->setValueForKey(2025, u"year"_qs);
    gi->setToOne(u"historyGreetingCategory"_qs, ny);
    gi->setToOne(u"contactXMLItem"_qs, a);
    KTCMContactListHistoryDataSource ds(b.context.get());
    ds.setCurrentYear(2024);
    // The result tells whether something was written. The refusals that follow leave the entry as
    // it is, and none of them makes a missing entry.
    EXPECT_TRUE(ds.setGreetingValue(a, u"greetingSentCardNY+01"_qs, 2));
    EXPECT_EQ(gi->valueForKey(u"sent"_qs).toInt(), 2);
    EXPECT_FALSE(ds.setGreetingValue(a, u"greetingSentCardNY+01"_qs, 2)) << "unchanged";
    EXPECT_FALSE(ds.setGreetingValue(a, u"greetingSentCardHS+01"_qs, 1)) << "no entry of that category";
    EXPECT_FALSE(ds.setGreetingValue(a, u"greetingSentCardNY+00"_qs, 1)) << "no entry of that year";
    EXPECT_FALSE(ds.setGreetingValue(a, u"greetingReceivedCardNY+01"_qs, 3)) << "no such mark";
    // Installed, contacts answer greeting columns themselves (list printing reads them so).
    KTCMContactListHistoryDataSource::installGreetingColumnResolver();
    const int thisYear = KTCMContactListHistoryDataSource().currentYear();
    // The installed resolver goes by the real current year and not by the 2024 set on ds, so the
    // entry is moved to that year for "+00" to find it.
    gi->setValueForKey(thisYear, u"year"_qs);
    // The column name with "print" after the offset reads the same value, the 2 written earlier.
    EXPECT_EQ(a->valueForKey(u"greetingSentCardNY+00print"_qs).toInt(), 2);
    EXPECT_EQ(a->valueForKey(u"greetingSentCardNY+00"_qs).toInt(), 2);
    ContactHistoryCache::setGreetingColumnResolver({});
    // Puts the entry back to 2025, where ds with its year 2024 finds it under "+01".
    gi->setValueForKey(2025, u"year"_qs);
    const QString longMemo = QString(40, u'あ');
    EXPECT_TRUE(ds.setGreetingValue(a, u"greetingReceivedCardNYMemo+01"_qs, longMemo));
    // A memo of 40 characters is cut to 30 and still counts as written.
    EXPECT_EQ(gi->valueForKey(u"memoRecieved"_qs).toString(), QString(30, u'あ'));
}

TEST(History, EntryListsOfTheEventViews)
{
    Book b;
    ContactXMLItem *a = b.contact(u"青木"_qs);
    // Created with the dates 100, 300, 200, so the stored order differs from the order by date.
    vp::ManagedObject *old = b.gift(a, 100, 500);
    vp::ManagedObject *newest = b.gift(a, 300, 100);
    vp::ManagedObject *middle = b.gift(a, 200, 500);
    KTCMContactListHistoryDataSource ds(b.context.get());
    ds.setHistoryType(2);
    ASSERT_TRUE(ds.needsShowHistory());
    // The list is sorted by a name column, which says nothing about gifts, so the entries fall
    // back to their default order.
    ds.rebuildHistoryCache({a}, {vp::SortDescriptor(u"lastNamePronunciation"_qs)});
    EXPECT_EQ(*a->historyCache().historyItemCache(), (QList<vp::ManagedObject *>{newest, middle, old})) << "newest first by default";
    // With no entry given, the cell shows the first of the cached list, here the newest with 100.
    EXPECT_EQ(ds.objectValue(u"giftAmount"_qs, a, nullptr).toInt(), 100) << "the contact's row shows the first";
    EXPECT_EQ(ds.objectValue(u"giftAmount"_qs, a, old).toInt(), 500);

    // Sorted by amount: equal amounts keep the order the contact stores them in.
    ds.rebuildHistoryCache({a}, {vp::SortDescriptor(u"giftAmount"_qs)});
    // The amounts are 100, 500, 500. The older of the equal two comes first although the cache
    // held them the other way round, so sorting starts from the stored order and not from the last
    // one shown.
    EXPECT_EQ(*a->historyCache().historyItemCache(), (QList<vp::ManagedObject *>{newest, old, middle}));

    EXPECT_EQ(ds.sumOfAmount({old, middle}), 1000);
    EXPECT_EQ(ds.sumOfInvitationQuantity({old, middle}), 0) << "not the invitation view";
    const auto made = ds.createNewEventItemsToContacts({a});
    ASSERT_EQ(made.size(), 1);
    // A new entry goes to the end of the cached list without sorting, even though its amount of 0
    // would put it first.
    EXPECT_EQ(a->historyCache().historyItemCache()->last(), made.first());
    EXPECT_EQ(KTCMHistoryItemUtil::value(made.first(), u"amount"_qs).toInt(), 0);

    // With type 0 there is no event view: sums are zero and no entries are made.
    ds.setHistoryType(0);
    EXPECT_EQ(ds.sumOfAmount({old}), 0);
    EXPECT_TRUE(ds.createNewEventItemsToContacts({a}).isEmpty());
    ds.rebuildHistoryCache({a}, {});
    // The cache is unset, not an empty list, so it has to be tested before it is dereferenced.
    EXPECT_FALSE(a->historyCache().historyItemCache());
}

} // namespace
