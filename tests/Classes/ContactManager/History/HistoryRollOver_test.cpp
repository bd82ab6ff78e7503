// The book's greeting history kept in order: the legacy columns rolled over
// into a new year, the history roots and categories made for a book without
// them, every contact's greeting entries per category and year, pasted
// greeting entries finding their categories, and greeting columns read
// against the book's year.
#include "Classes/ContactManager/History/KTCMContact.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "HistoryItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Builds small books in a managed object context, without a book file, and runs the history code
// on them. Two kinds of history are covered: HistoryItem, one record whose columns repeat per year
// slot, and HistoryGreetingItem, one object per contact, category and year. Entries need their
// categories, so tests that add entries directly call createMasterTables first, while
// updateHistory makes roots, categories and entries in one go. Years are passed in as arguments,
// and the last test also sets the clock, so results do not depend on the day of the run.
struct Book {
    std::unique_ptr<vp::ManagedObjectContext> context =
        std::make_unique<vp::ManagedObjectContext>(KTCMContactListMigrationManager::latestManagedObjectModel());
    // Belongs to the context, so it is valid only as long as the context lives.
    ContactXML *root = nullptr;
    explicit Book(int nowYear = 2024)
    {
        root = context->insertNewObject<ContactXML>(u"ContactXML"_qs);
        // Zero leaves nowYear unset, which is how the roll-over table gets a book without a year.
        if (nowYear)
            root->setValueForKey(nowYear, u"nowYear"_qs);
    }
    ContactXMLItem *contact(const QString &name = u"青木"_qs)
    {
        auto *c = context->insertNewObject<ContactXMLItem>(u"ContactXMLItem"_qs);
        c->setValueForKey(name, u"lastName"_qs);
        return c;
    }
    // Ties a new slot record to the contact; without the link the roll-over could not reach it
    // from the book's contacts.
    HistoryItem *record(ContactXMLItem *c)
    {
        auto *h = HistoryItem::insertInManagedObjectContext(context.get());
        h->setContactXMLItem(c);
        return h;
    }
    int entries(const ContactXMLItem *c) const
    {
        int n = 0;
        // Entries already deleted may still stand in the relationship, so they are left out of the
        // count.
        for (const vp::ManagedObject *i : c->toMany(u"historyGreetingItems"_qs))
            n += !i->isDeleted();
        return n;
    }
    bool hasEntry(const ContactXMLItem *c, const QString &category, int year) const
    {
        for (const vp::ManagedObject *i : c->toMany(u"historyGreetingItems"_qs)) {
            // An entry may have no category; it then matches no name.
            const vp::ManagedObject *cat = i->toOne(u"historyGreetingCategory"_qs);
            if (!i->isDeleted() && cat && cat->valueForKey(u"name"_qs) == category &&
                i->valueForKey(u"year"_qs).toInt() == year)
                return true;
        }
        return false;
    }
};

// Marks every slot of a record with its own value: slot k (Next = 0) holds
// k + 10 in MyCardNY and "k" as own memo.
void markSlots(HistoryItem *h)
{
    const QStringList &slotNames = HistoryItem::slotTokens();
    for (int k = 0; k < slotNames.size(); ++k) {
        // The offset of 10 keeps every mark apart from 1, the number an empty slot reads, so a
        // moved mark cannot be mistaken for an emptied one.
        h->setRireki(u"rireki"_qs + slotNames[k] + u"MyCardNY"_qs, k + 10);
        h->setRireki(u"rireki"_qs + slotNames[k] + u"MyMemo"_qs, QString::number(k));
    }
}

} // namespace

// One row of the roll-over table. storedAfter is separate from current because the two differ when
// the clock was set back: a book of 2024 opened in 2022 keeps 2024.
struct RollOverCase {
    int stored;  // the book's year (0: none)
    int current; // the calendar year
    KTCMContact::RollOver result;
    int storedAfter;
    int shift; // slotNames the marks moved
};

// Carries only the parameter; each row builds its own Book, so no row sees the marks of another.
class RollOver : public ::testing::TestWithParam<RollOverCase> {};

TEST_P(RollOver, MarksMoveWithTheYearAndNeverBackwards)
{
    const RollOverCase t = GetParam();
    Book b(t.stored);
    HistoryItem *h = b.record(b.contact());
    markSlots(h);
    EXPECT_EQ(KTCMContact::updateHistory(b.root, t.current), t.result);
    EXPECT_EQ(b.root->valueForKey(u"nowYear"_qs).toInt(), t.storedAfter);
    const QStringList &slotNames = HistoryItem::slotTokens();
    for (int k = 0; k < slotNames.size(); ++k) {
        // Slot k must now hold what slot k - shift held. From 2021 to 2024 the shift is 3, so slot
        // 5 reads 2 + 10 = 12, while slots 0 to 2 have a negative source and must be empty. A
        // shift as large as the number of slots empties them all.
        const int from = k - t.shift;
        const QVariant mark = h->rireki(u"rireki"_qs + slotNames[k] + u"MyCardNY"_qs);
        const QVariant memo = h->rireki(u"rireki"_qs + slotNames[k] + u"MyMemo"_qs);
        if (from >= 0) {
            EXPECT_EQ(mark.toInt(), from + 10) << "slot " << k;
            EXPECT_EQ(memo.toString(), QString::number(from));
        } else {
            // An empty mark is 1, not 0; itemNumToStr gives no text for it.
            EXPECT_EQ(mark.toInt(), 1) << "slot " << slotNames[k].toStdString() << " opened up empty";
            EXPECT_TRUE(memo.toString().isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Years, RollOver,
    ::testing::Values(RollOverCase {2023, 2024, KTCMContact::RollOver::Shifted, 2024, 1},
                      RollOverCase {2021, 2024, KTCMContact::RollOver::Shifted, 2024, 3},
                      RollOverCase {2019, 2024, KTCMContact::RollOver::Shifted, 2024, 5},
                      RollOverCase {2018, 2024, KTCMContact::RollOver::Shifted, 2024, 6},
                      RollOverCase {2017, 2024, KTCMContact::RollOver::Shifted, 2024, 7},
                      RollOverCase {2024, 2024, KTCMContact::RollOver::Unchanged, 2024, 0},
                      // A clock set back changes nothing: moving forward again loses no slot.
                      RollOverCase {2024, 2022, KTCMContact::RollOver::Unchanged, 2024, 0},
                      // A missing year is this year: it is stored and wipes nothing.
                      RollOverCase {0, 2024, KTCMContact::RollOver::YearOnly, 2024, 0}));

TEST(RollOver, SameYearStampsNoContactAndTheSettingKeepsTheColumns)
{
    Book b(2023);
    ContactXMLItem *c = b.contact();
    HistoryItem *h = b.record(c);
    markSlots(h);
    // Read after the marks are set, so that only updateHistory could still change it.
    const QDateTime stamped = c->lastUpdate();
    EXPECT_EQ(KTCMContact::updateHistory(b.root, 2023), KTCMContact::RollOver::Unchanged);
    EXPECT_EQ(c->lastUpdate(), stamped);
    // Without the shift only the year moves.
    EXPECT_EQ(KTCMContact::updateHistory(b.root, 2024, false), KTCMContact::RollOver::YearOnly);
    // Now is slot 1 and so holds 1 + 10; a shift would have brought in the 10 of Next.
    EXPECT_EQ(h->rireki(u"rirekiNowMyCardNY"_qs).toInt(), 11);
}

TEST(LegacyRecord, MarksClearAndLengthCheck)
{
    // The text for 2 depends on the column: a Your column reads as received, a My column as sent.
    // 3 reads the same in both.
    EXPECT_EQ(HistoryItem::itemNumToStr(2, u"rirekiNowYourCardNY"_qs), u"受"_qs);
    EXPECT_EQ(HistoryItem::itemNumToStr(2, u"rireki1MyMailHS"_qs), u"出"_qs);
    EXPECT_EQ(HistoryItem::itemNumToStr(3, u"rireki1MyMailHS"_qs), u"喪"_qs);
    EXPECT_EQ(HistoryItem::itemNumToStr(3, u"rirekiNowYourCardNY"_qs), u"喪"_qs);
    EXPECT_TRUE(HistoryItem::itemNumToStr(1, u"rireki1MyMailHS"_qs).isEmpty());
    EXPECT_TRUE(HistoryItem::itemNumToStr(0, u"rireki1MyMailHS"_qs).isEmpty());
    EXPECT_EQ(HistoryItem::itemStrToNum(u"受"_qs), 2);
    EXPECT_EQ(HistoryItem::itemStrToNum(u"喪"_qs), 3);
    // Unknown text becomes 1, the empty mark, rather than an error.
    EXPECT_EQ(HistoryItem::itemStrToNum(u"?"_qs), 1);
    EXPECT_EQ(HistoryItem::allColumns().size(), 84);

    Book b;
    HistoryItem *h = b.record(b.contact());
    markSlots(h);
    HistoryItem::clearHistroyData(h);
    EXPECT_EQ(h->rireki(u"rireki2MyCardNY"_qs).toInt(), 1);
    // Column rireki2 is slot 3 (Next, Now, 1, 2), hence the memo "3".
    EXPECT_EQ(h->rireki(u"rireki2MyMemo"_qs).toString(), u"3"_qs) << "memos stay";

    // 31 characters, one of them a base letter with a combining mark.
    const QString longMemo = QString(u"あ"_qs).repeated(29) + u"が"_qs + u"e\u0301"_qs;
    h->setRireki(u"rirekiNowMyMemo"_qs, longMemo);
    // checkLength does more than check: it shortens the memo in place and returns the name of the
    // field it cut. The cut leaves 29 + 1 = 30 characters and takes the e and its accent away
    // together. A second call finds nothing too long and returns an empty string.
    EXPECT_EQ(h->checkLength(), u"履歴メモ"_qs);
    EXPECT_EQ(h->rireki(u"rirekiNowMyMemo"_qs).toString(), QString(u"あ"_qs).repeated(29) + u"が"_qs);
    EXPECT_TRUE(h->checkLength().isEmpty());
}

TEST(GreetingEntries, ABookWithoutHistoryGetsRootsCategoriesAndEntries)
{
    // The undo manager outlives the book's context, which detaches from it.
    vp::UndoManager undo;
    Book b(2024);
    QList<ContactXMLItem *> contacts;
    for (int i = 0; i < 3; ++i)
        contacts << b.contact(QString::number(i));
    // Attached only after the contacts are inserted, so canUndo below speaks of updateHistory
    // alone.
    b.context->setUndoManager(&undo);
    const qint64 made = KTCMHistoryDataManager::updateHistory(b.root, &undo, 2024);
    EXPECT_FALSE(undo.canUndo()) << "bringing the history up to date is no undo step";
    // Registration must be on again afterwards, or the user's next edits could not be undone.
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    for (const char *key : {"historyGreeting", "historyGift", "historyAppointment", "historyInvitation",
                            "historyCommunicationLog"})
        EXPECT_NE(b.root->toOne(QString::fromLatin1(key)), nullptr) << key;
    const auto categories = KTCMHistoryDataManager::greetingCategories(b.context.get());
    ASSERT_EQ(categories.size(), 6);
    EXPECT_EQ(categories[0]->valueForKey(u"name"_qs).toString(), u"年賀状"_qs);
    EXPECT_EQ(categories[5]->valueForKey(u"priorityForEditing"_qs).toInt(), 5);
    // The return value counts the entries made: 3 contacts, 6 categories and the 6 years 2020 to
    // 2025, the year after the book's included, make 108.
    EXPECT_EQ(made, 3 * 6 * 6);
    for (ContactXMLItem *c : contacts) {
        EXPECT_EQ(b.entries(c), 36);
        EXPECT_TRUE(b.hasEntry(c, u"年賀状"_qs, 2025));
        EXPECT_TRUE(b.hasEntry(c, u"暑中見舞メール"_qs, 2020));
        EXPECT_FALSE(b.hasEntry(c, u"年賀状"_qs, 2019));
    }
    // Again in the same year: nothing new, not even the categories.
    EXPECT_EQ(KTCMHistoryDataManager::updateHistory(b.root, &undo, 2024), 0);
    EXPECT_EQ(KTCMHistoryDataManager::greetingCategories(b.context.get()).size(), 6);
    // A year on: one more year per category, the oldest year kept.
    EXPECT_EQ(KTCMHistoryDataManager::updateHistory(b.root, &undo, 2025), 3 * 6);
    EXPECT_TRUE(b.hasEntry(contacts[0], u"その他"_qs, 2026));
    EXPECT_TRUE(b.hasEntry(contacts[0], u"その他"_qs, 2020));
}

TEST(GreetingEntries, YearsReachBackToTheOldestEntryAndFillGapsOnce)
{
    Book b(2024);
    ContactXMLItem *old = b.contact(u"古"_qs);
    ContactXMLItem *gappy = b.contact(u"間"_qs);
    // Makes the six categories that the hand-made entries below are linked to.
    KTCMHistoryDataManager::createMasterTables(b.root);
    const auto categories = KTCMHistoryDataManager::greetingCategories(b.context.get());
    // One imported greeting of 1991 somewhere in the book.
    vp::ManagedObject *imported = b.context->insertNewObject(u"HistoryGreetingItem"_qs);
    // One old entry is enough to widen the range of years for every contact in the book.
    imported->setValueForKey(1991, u"year"_qs);
    imported->setToOne(u"historyGreetingCategory"_qs, categories[0]);
    imported->setToOne(u"contactXMLItem"_qs, old);
    // A contact with entries of 2020 and 2024 only, of every category.
    for (vp::ManagedObject *cat : categories)
        for (int y : {2020, 2024}) {
            vp::ManagedObject *e = b.context->insertNewObject(u"HistoryGreetingItem"_qs);
            e->setValueForKey(y, u"year"_qs);
            e->setToOne(u"historyGreetingCategory"_qs, cat);
            e->setToOne(u"contactXMLItem"_qs, gappy);
        }
    // Fills the years missing between the entries already there. The second contact starts with 2
    // * 6 = 12 entries and ends with 204, so 192 are new and its 2020 and 2024 are not doubled.
    KTCMHistoryDataManager::updateGreetingItems(b.root, 2024);
    // 2025 down to 1992: 34 years; 1991 itself is not spread to the others.
    EXPECT_EQ(b.entries(gappy), 34 * 6);
    // The extra one is the imported entry of 1991, which stays beside the 204.
    EXPECT_EQ(b.entries(old), 34 * 6 + 1);
    EXPECT_TRUE(b.hasEntry(gappy, u"暑中見舞"_qs, 2022));
    EXPECT_TRUE(b.hasEntry(gappy, u"暑中見舞"_qs, 1992));
    EXPECT_FALSE(b.hasEntry(gappy, u"年賀状"_qs, 1991));
    EXPECT_EQ(KTCMHistoryDataManager::updateGreetingItems(b.root, 2024), 0);
}

TEST(GreetingEntries, NoYearBefore1990AndANewCategoryGetsAllYears)
{
    Book b(1995);
    ContactXMLItem *c = b.contact();
    KTCMHistoryDataManager::createMasterTables(b.root);
    const auto categories = KTCMHistoryDataManager::greetingCategories(b.context.get());
    // Sixteen years counted down from 2000 would end at 1985; the floor of 1990 leaves 2000 - 1990
    // + 1 = 11.
    EXPECT_EQ(KTCMHistoryDataManager::createHistoryGreetingItemOn(c, 16, 2000, {categories[0]}, 2024), 11)
        << "2000 down to 1990";
    vp::ManagedObject *custom = KTCMHistoryDataManager::createGreetingCategoryWithName(u"喪中"_qs, b.context.get());
    ASSERT_NE(custom, nullptr);
    // Categories added by name are numbered from 1000, well away from the built-in ones, whose
    // numbers end at 5.
    EXPECT_EQ(custom->valueForKey(u"priorityForEditing"_qs).toInt(), 1000);
    // The contact already has these years under another category. Existing entries are matched per
    // category, so the new one still gets all 11.
    EXPECT_EQ(KTCMHistoryDataManager::createHistoryGreetingItemOn(c, 16, 2000, {custom}, 2024), 11);
}

TEST(GreetingCategories, PastedEntriesShareOneNewCategoryAndNamelessOnesAreSkipped)
{
    Book b(2024);
    KTCMHistoryDataManager::createMasterTables(b.root);
    ContactXMLItem *first = b.contact(u"一"_qs);
    ContactXMLItem *second = b.contact(u"二"_qs);
    const QVariantMap entry {{KTCMHistoryItemUtil::ClassNameKey, u"HistoryGreetingItem"_qs},
                             {KTCMHistoryItemUtil::CategoryNameKey, u"寒中見舞"_qs},
                             {u"year"_qs, 2024},
                             {u"sent"_qs, 1}};
    QVariantMap nameless = entry;
    nameless.remove(KTCMHistoryItemUtil::CategoryNameKey);
    const QVariantMap history {{u"HistoryGreetingItem"_qs, QVariantList {entry, nameless}}};
    // Shared by both pastes, so the category made for the first contact is found again for the
    // second.
    KTCMHistoryDataManager::CategoryCache cache;
    int skipped = 0;
    const auto a = KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(history, first, &cache, &skipped);
    const auto c = KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(history, second, &cache, &skipped);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(c.size(), 1);
    // The counter is added to, not reset: one nameless entry in each of the two pastes.
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(a[0]->toOne(u"historyGreetingCategory"_qs), c[0]->toOne(u"historyGreetingCategory"_qs));
    // Six built-in categories and a single new one; a category per paste would give 8.
    EXPECT_EQ(KTCMHistoryDataManager::greetingCategories(b.context.get()).size(), 7);
    for (const vp::ManagedObject *item : first->toMany(u"historyGreetingItems"_qs))
        EXPECT_NE(item->toOne(u"historyGreetingCategory"_qs), nullptr) << "no entry without a category";
}

TEST(GreetingCategories, LimitAndNumbersNeverHandedOutTwice)
{
    Book b(2024);
    KTCMHistoryDataManager::createMasterTables(b.root);
    vp::ManagedObject *one = KTCMHistoryDataManager::createGreetingCategoryWithName(u"A"_qs, b.context.get());
    vp::ManagedObject *two = KTCMHistoryDataManager::createGreetingCategoryWithName(u"B"_qs, b.context.get());
    EXPECT_EQ(two->valueForKey(u"priorityForEditing"_qs).toInt(), 1001);
    b.context->deleteObject(two);
    // Carries the deletion through before the next number is chosen, so 1001 really is free and
    // still must not be reused.
    b.context->processPendingChanges();
    vp::ManagedObject *three = KTCMHistoryDataManager::createGreetingCategoryWithName(u"C"_qs, b.context.get());
    EXPECT_EQ(three->valueForKey(u"priorityForEditing"_qs).toInt(), 1002)
        << "the columns of the deleted 1001 must not show the new category";
    EXPECT_EQ(one->valueForKey(u"priorityForEditing"_qs).toInt(), 1000);
    // Eight categories exist here: the six built-in ones, A and C. Of these 20 attempts 12 fill
    // the book up to 20 and the rest add nothing.
    for (int i = 0; i < 20; ++i)
        KTCMHistoryDataManager::createGreetingCategoryWithName(u"X"_qs + QString::number(i), b.context.get());
    EXPECT_EQ(KTCMHistoryDataManager::greetingCategories(b.context.get()).size(), 20);
    // At the limit a paste adds no greeting entries but keeps the other kinds.
    ContactXMLItem *c = b.contact();
    // The greeting names a category the full book lacks, so it has nowhere to go; the gift needs
    // no category and must survive the same paste.
    const QVariantMap history {
        {u"HistoryGreetingItem"_qs,
         QVariantList {QVariantMap {{KTCMHistoryItemUtil::CategoryNameKey, u"新"_qs}, {u"year"_qs, 2024}}}},
        {u"HistoryGiftItem"_qs, QVariantList {QVariantMap {{u"amount"_qs, 3000}}}}};
    const auto made = KTCMHistoryDataManager::loadHistoryDictionaryToContactXMLItem(history, c);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->entity()->name(), u"HistoryGiftItem"_qs);
}

TEST(GreetingColumns, IdentifiersAreReadAgainstTheYearTheyWereBuiltWith)
{
    // The book's year is 2026; the clock says 2025 (set back).
    vp::Clock::Override clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone("Asia/Tokyo")));
    Book b(2026);
    ContactXMLItem *c = b.contact();
    KTCMHistoryDataManager::createMasterTables(b.root);
    // Three years down from 2027 give 2027, 2026 and 2025. The entry of 2025 matters: a lookup
    // that wrongly went by the clock would find it and return the wrong year instead of null.
    KTCMHistoryDataManager::createHistoryGreetingItemOn(c, 3, 2027, KTCMHistoryDataManager::greetingCategories(b.context.get()),
                                                        2026);
    KTCMContactListHistoryDataSource list(b.context.get());
    // The number at the end of the identifier is an offset from the book's year: +00 is 2026 and
    // +01 is 2027.
    vp::ManagedObject *now = list.greetingItem(c, u"greetingSentCardNY+00"_qs);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->valueForKey(u"year"_qs).toInt(), 2026);
    EXPECT_EQ(list.greetingItem(c, u"greetingSentCardNY+01"_qs)->valueForKey(u"year"_qs).toInt(), 2027);
    // The base year comes from the book, not from the clock; identifiers built with one and read
    // with the other would show a neighbouring year's greetings.
    EXPECT_EQ(KTCMHistoryDataManager::identifierBaseYear(b.context.get()), 2026);
}
