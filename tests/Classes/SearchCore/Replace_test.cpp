// Find-and-replace over real contacts: kana, case and width folding with the
// stored forms kept outside the matches, company-type words, exact undo,
// field limits with the cut reported, texts edited after the search, the
// list of writable fields, history order and one change notice per run.
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMReplaceFuncController.h"
#include "Classes/SearchCore/KTCMReplaceItem.h"
#include "Classes/SearchCore/KTCMReplaceUtil.h"
#include "ContactXMLItem.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

namespace {

// An address book in memory. The undo manager is declared before the context that points to it, so
// it is destroyed after it. The pointers in contacts refer to objects inserted into the context.
struct Book {
    vp::UndoManager undo;
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<ContactXMLItem *> contacts;

    // Undo is recorded only once a test asks for it.
    Book()
    {
        // No automatic grouping: a test opens and closes its undo group itself.
        undo.setGroupsByEvent(false);
        undo.disableUndoRegistration();
        moc.setUndoManager(&undo);
    }
    ContactXMLItem *add(const QVariantMap &values)
    {
        auto *c = moc.insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
        for (auto it = values.begin(); it != values.end(); ++it)
            c->setValueForKey(it.value(), it.key());
        // Settles the new contact at once, so no set-up change is still pending when a test
        // switches undo registration on.
        moc.processPendingChanges();
        contacts << c;
        return c;
    }
    // Makes one greeting of the given category and year and hangs it on the contact. The memo is
    // the text the search reads.
    vp::ManagedObject *greeting(ContactXMLItem *c, vp::ManagedObject *category, int year, const QString &memo)
    {
        vp::ManagedObject *e = moc.insertNewObject(QStringLiteral("HistoryGreetingItem"));
        e->setValueForKey(year, QStringLiteral("year"));
        e->setValueForKey(memo, QStringLiteral("memo"));
        e->setToOne(QStringLiteral("historyGreetingCategory"), category);
        c->addToMany(QStringLiteral("historyGreetingItems"), e);
        return e;
    }
    vp::ManagedObject *category(const QString &name, int order)
    {
        vp::ManagedObject *g = moc.insertNewObject(QStringLiteral("HistoryGreetingCategory"));
        g->setValueForKey(name, QStringLiteral("name"));
        // Results are sorted by this number, not by name or by order of creation.
        g->setValueForKey(order, QStringLiteral("orderNumber"));
        return g;
    }
};

// Names fields of the contact itself. A field of a related object is given as a map instead, from
// the relationship to a list of its keys.
QVariantList targets(std::initializer_list<const char *> names)
{
    QVariantList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}

} // namespace

TEST(Replace, FoldsKanaCaseWidthAndCompanyWordsAndChangesOnlyTheMatches)
{
    struct Case {
        const char *stored, *find, *replacement;
        // Handed to the engine as they are: false folds the written forms together, true keeps
        // them apart.
        bool charTypesApart, firmNamesApart;
        const char *expected; // nullptr: not found
        // Hits expected inside the one stored text, not the number of texts found.
        int ranges;
    } cases[] = {
        // Half-width kana with a voicing mark, found by hiragana.
        {"ﾔﾏﾀﾞ商店", "やまだ", "ヨシダ", false, false, "ヨシダ商店", 1},
        // Two hits, full-width lower-case against ASCII capitals.
        {"ABC株式会社abc", "ａｂｃ", "X", false, false, "X株式会社X", 2},
        // Outside the matches each text keeps its own forms.
        {"ｱｵﾊﾞ・あおば(株)", "アオバ", "緑", false, false, "緑・緑(株)", 2},
        // A plain kana does not match the voiced one it is part of.
        {"ガイド", "カ", "X", false, false, nullptr, 0},
        // Company words in any written form; the rest of the name stays.
        {"(株)アオバ", "株式会社アオバ", "株式会社みどり", false, false, "株式会社みどり", 1},
        {"アオバ㈱東京", "(株)", "有限会社", false, false, "アオバ有限会社東京", 1},
        // Told apart: nothing folds.
        {"やまだ", "ヤマ", "X", true, false, nullptr, 0},
        {"(株)アオバ", "株式会社", "X", false, true, nullptr, 0},
        {"ヤマダ", "ヤマ", "ハマ", true, true, "ハマダ", 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.stored);
        Book b;
        ContactXMLItem *c = b.add({{QStringLiteral("memoLine1"), QString::fromUtf8(k.stored)}});
        // A match may differ in length from the search text: やまだ has three characters but covers
        // the four of ﾔﾏﾀﾞ, since the half-width voicing mark is a character of its own. The
        // ranges must therefore count in the stored text, or the replacement would leave a stray
        // mark behind.
        KTCMReplaceFuncController engine(b.contacts, targets({"memoLine1"}), k.charTypesApart, k.firmNamesApart, nullptr);
        engine.search(QString::fromUtf8(k.find));
        if (!k.expected) {
            EXPECT_TRUE(engine.foundResults().isEmpty());
            continue;
        }
        // One result stands for one text in one field, however many hits it holds: ABC株式会社abc is a
        // single result with two ranges.
        ASSERT_EQ(engine.foundResults().size(), 1);
        EXPECT_EQ(engine.foundResults().first().replaceStrRanges.size(), k.ranges);
        // The preview has to be read before replace() writes, and must show the very text that is
        // stored afterwards.
        EXPECT_EQ(engine.currentAfterReplaceStrWithoutNewLineChar(QString::fromUtf8(k.replacement)),
                  QString::fromUtf8(k.expected));
        EXPECT_EQ(engine.replace(QString::fromUtf8(k.replacement)), KTCMReplaceFuncController::Outcome::Replaced);
        EXPECT_EQ(c->valueForKey(QStringLiteral("memoLine1")).toString(), QString::fromUtf8(k.expected));
    }
}

TEST(Replace, UndoRestoresTheExactTexts)
{
    Book b;
    // Both texts mix forms that folding treats as equal, so an undo that brought back a folded
    // text would differ from these originals.
    const QString org = QStringLiteral("ｱｵﾊﾞ商事(株)"), memo = QStringLiteral("あおば\nアオバ");
    ContactXMLItem *c = b.add({{QStringLiteral("organizationName"), org}, {QStringLiteral("memoLine2"), memo}});
    KTCMReplaceFuncController engine(b.contacts, targets({"organizationName", "memoLine2"}), false, false, nullptr);
    engine.search(QStringLiteral("アオバ"));
    // Two fields give two results, although the memo holds two hits of its own.
    ASSERT_EQ(engine.foundResults().size(), 2);
    EXPECT_EQ(engine.currentBeforeReplaceStrWithoutNewLineChar(), QStringLiteral("ｱｵﾊﾞ商事(株)"));
    // Switched on after the set-up, so the undo below takes back the replacement and not the
    // creation of the contact.
    b.undo.enableUndoRegistration();
    b.undo.beginUndoGrouping();
    engine.replaceAll(QStringLiteral("みどり"));
    // Must run before the group is closed, so that the changes are recorded inside it and a single
    // undo() takes back both fields.
    b.moc.processPendingChanges();
    b.undo.endUndoGrouping();
    EXPECT_EQ(c->valueForKey(QStringLiteral("organizationName")).toString(), QStringLiteral("みどり商事(株)"));
    // The line break survives in the stored text; only the texts made for display leave it out.
    EXPECT_EQ(c->valueForKey(QStringLiteral("memoLine2")).toString(), QStringLiteral("みどり\nみどり"));
    // Counts texts, not hits: three hits in two fields make 2.
    EXPECT_EQ(engine.report().replacedCount, 2);
    b.undo.undo();
    EXPECT_EQ(c->valueForKey(QStringLiteral("organizationName")).toString(), org);
    EXPECT_EQ(c->valueForKey(QStringLiteral("memoLine2")).toString(), memo);
}

TEST(Replace, CutsToTheFieldLimitAndReportsIt)
{
    Book b;
    ContactXMLItem *c = b.add({{QStringLiteral("lastName"), QStringLiteral("山田")},
                               {QStringLiteral("firstName"), QStringLiteral("太郎")}});
    vp::ManagedObject *phone = b.moc.insertNewObject(QStringLiteral("PhoneItem"));
    phone->setValueForKey(QStringLiteral("03-1234"), QStringLiteral("id3"));
    c->setToOne(QStringLiteral("homePhoneItems"), phone);
    QVariantList t = targets({"lastName"});
    t << QVariantMap{{QStringLiteral("homePhoneItems"), QStringList{QStringLiteral("id3")}}};
    // The limit of a related field is looked up under relationship and key joined by an
    // underscore.
    EXPECT_EQ(KTCMReplaceUtil::replaceTargetMaxLength(QStringLiteral("homePhoneItems_id3")), 30);

    KTCMReplaceFuncController engine(b.contacts, t, true, true, nullptr);
    engine.search(QStringLiteral("山田"));
    ASSERT_EQ(engine.foundResults().size(), 1);
    // Four characters over the limit of 15 for lastName. The match is the whole name, so the full
    // result would be 19 long.
    const QString longName = QString(19, QChar(0x5C71));
    // The preview is cut as well, so the user sees what will be stored.
    EXPECT_EQ(engine.currentAfterReplaceStrWithoutNewLineChar(longName).size(), 15);
    EXPECT_EQ(engine.replace(longName), KTCMReplaceFuncController::Outcome::ReplacedAndCut);
    EXPECT_EQ(c->valueForKey(QStringLiteral("lastName")).toString(), QString(15, QChar(0x5C71)));
    // The entry names the contact as it was before the replacement, followed by the field, even
    // though the last name has changed by now.
    EXPECT_EQ(engine.report().cutFields, QStringList{QStringLiteral("山田　太郎 姓")});

    // A new engine starts with its own report, so the cut of the last name is not counted again
    // below.
    KTCMReplaceFuncController phones(b.contacts, t, true, true, nullptr);
    phones.search(QStringLiteral("1234"));
    ASSERT_EQ(phones.foundResults().size(), 1);
    EXPECT_EQ(phones.currentReplaceTargetItemName(), QStringLiteral("自宅電話3"));
    // The limit applies to the whole result, not to the inserted text: 03- stays and 40 digits
    // follow, 43 characters in all, of which 30 are kept.
    phones.replaceAll(QString(40, QLatin1Char('9')));
    EXPECT_EQ(phone->valueForKey(QStringLiteral("id3")).toString().size(), 30);
    EXPECT_EQ(phones.report().cutFields.size(), 1);
}

TEST(Replace, LeavesTextsEditedOrObjectsDeletedSinceTheSearch)
{
    Book b;
    ContactXMLItem *edited = b.add({{QStringLiteral("memoLine1"), QStringLiteral("旧社名")}});
    ContactXMLItem *deleted = b.add({{QStringLiteral("memoLine1"), QStringLiteral("旧社名")}});
    ContactXMLItem *kept = b.add({{QStringLiteral("memoLine1"), QStringLiteral("旧社名")}});
    KTCMReplaceFuncController engine(b.contacts, targets({"memoLine1"}), false, false, nullptr);
    engine.search(QStringLiteral("旧"));
    ASSERT_EQ(engine.foundResults().size(), 3);
    // The edited text still begins with 旧 and would match a new search. It is left alone because
    // it is no longer the text that was found, so its ranges cannot be relied on.
    edited->setValueForKey(QStringLiteral("旧社名（変更）"), QStringLiteral("memoLine1"));
    // The engine still holds a result for this contact, so replaceAll() has to notice the deletion
    // before it writes.
    b.moc.deleteObject(deleted);
    engine.replaceAll(QStringLiteral("新"));
    EXPECT_EQ(edited->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("旧社名（変更）"));
    EXPECT_EQ(kept->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("新社名"));
    EXPECT_EQ(engine.report().replacedCount, 1);
    // The deleted contact counts here too: one replaced and two skipped account for all three
    // results.
    EXPECT_EQ(engine.report().changedSinceSearch, 2);
}

TEST(Replace, WritesOnlyReplaceableFields)
{
    Book b;
    ContactXMLItem *c = b.add({{QStringLiteral("defaultPrintTargetLocation"), QStringLiteral("自宅")},
                               {QStringLiteral("uniqueID"), QStringLiteral("自宅-1")},
                               {QStringLiteral("homeAddressLine1"), QStringLiteral("自宅の住所")}});
    // Three of these fields hold 自宅, but only the address may be replaced. The others, the unknown
    // name and the group's key below are dropped without an error.
    QVariantList t = targets({"defaultPrintTargetLocation", "uniqueID", "homeAddressLine1", "noSuchField"});
    t << QVariantMap{{QStringLiteral("groupAndListItems"), QStringList{QStringLiteral("name")}}};
    KTCMReplaceFuncController engine(b.contacts, t, false, false, nullptr);
    engine.search(QStringLiteral("自宅"));
    // The filter already works in the search, so a protected field is not even offered as a
    // result.
    ASSERT_EQ(engine.foundResults().size(), 1);
    engine.replaceAll(QStringLiteral("実家"));
    EXPECT_EQ(c->valueForKey(QStringLiteral("defaultPrintTargetLocation")).toString(), QStringLiteral("自宅"));
    EXPECT_EQ(c->valueForKey(QStringLiteral("homeAddressLine1")).toString(), QStringLiteral("実家の住所"));
}

TEST(Replace, SearchesGreetingsByCategoryThenNewestYearAndPostsOneNotice)
{
    Book b;
    ContactXMLItem *c = b.add({{QStringLiteral("lastName"), QStringLiteral("山田")}});
    vp::ManagedObject *summer = b.category(QStringLiteral("暑中見舞"), 3);
    vp::ManagedObject *newYear = b.category(QStringLiteral("年賀状"), 1);
    // The years are out of order and the categories alternate, with the later-sorted one created
    // first, so the order of insertion cannot produce the expected list by chance.
    for (int year : {2024, 2026, 2025}) {
        b.greeting(c, summer, year, QStringLiteral("礼状 %1").arg(year));
        b.greeting(c, newYear, year, QStringLiteral("礼状 %1").arg(year));
    }
    const QVariantList t{QVariantMap{{QStringLiteral("historyGreetingItems"), QStringList{QStringLiteral("memo")}}}};
    int notices = 0;
    // Only its address matters: it identifies the sender, and the observer and the engine must be
    // given the same one for the notice to arrive.
    int window = 0;
    // Kept in a variable so that the observer is still registered when replaceAll() runs.
    vp::ScopedObserver watch = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTCMHistoryDataDidChangedNotification), &window, [&](const vp::Notification &) { ++notices; });
    KTCMReplaceFuncController engine(b.contacts, t, false, false, &window);
    engine.search(QStringLiteral("礼状"));
    QStringList order;
    for (const KTCMSerachResultForReplace &r : engine.foundResults())
        order << r.targetItemName;
    // Category number first (年賀状 has 1, 暑中見舞 has 3), then the year from newest to oldest within
    // each category.
    EXPECT_EQ(order, (QStringList{QStringLiteral("2026年 年賀状 メモ（送）"), QStringLiteral("2025年 年賀状 メモ（送）"),
                                  QStringLiteral("2024年 年賀状 メモ（送）"), QStringLiteral("2026年 暑中見舞 メモ（送）"),
                                  QStringLiteral("2025年 暑中見舞 メモ（送）"), QStringLiteral("2024年 暑中見舞 メモ（送）")}));
    engine.replaceAll(QStringLiteral("お礼"));
    // Six texts change, but the notice is posted once for the whole run, not once per greeting.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(engine.report().replacedCount, 6);
}

TEST(Replace, TheFieldListNamesOnlyReplaceableFields)
{
    const QList<KTCMReplaceItem> items = KTCMReplaceItem::loadReplaceItems();
    ASSERT_GE(items.size(), 10);
    EXPECT_EQ(items.first().displayName(), QStringLiteral("すべての項目"));
    EXPECT_FALSE(items.first().isEnabledInAddReplaceItemView());
    // A std::function, because the check calls itself for sub-items and a plain lambda cannot name
    // itself.
    std::function<void(const KTCMReplaceItem &)> check = [&](const KTCMReplaceItem &item) {
        for (const QVariant &t : item.replaceTargets()) {
            if (t.typeId() == QMetaType::QString) {
                // A field that may not be replaced has a negative limit, so an entry in the list
                // that the engine would drop fails here.
                EXPECT_GE(KTCMReplaceUtil::replaceTargetMaxLength(t.toString()), 0) << t.toString().toStdString();
                continue;
            }
            // A target that is not a string is a map with one relationship; only its first entry
            // is read, so it must not be empty.
            const QVariantMap m = t.toMap();
            for (const QString &p : m.first().toStringList())
                EXPECT_GE(KTCMReplaceUtil::replaceTargetMaxLength(KTCMReplaceUtil::maxLengthKey(m.firstKey(), p)), 0)
                    << m.firstKey().toStdString() << "_" << p.toStdString();
        }
        for (const KTCMReplaceItem &sub : item.subItems())
            check(sub);
    };
    for (const KTCMReplaceItem &item : items)
        check(item);
}
