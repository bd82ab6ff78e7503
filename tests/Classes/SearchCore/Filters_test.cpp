// The list filters' items and their rule sets over real contacts: kana rows
// of readings (voiced, small and half-width), Latin groups, distinct
// organization names merged across their written forms, and date buckets
// under a fixed clock, each dumped as item name and the contacts it takes
// (a contact goes to the first item whose query matches it).
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"
#include "Classes/SearchCore/KTCMFilter.h"
#include "Classes/SearchCore/KTCMFilterSections.h"
#include "ContactLocations.h"
#include "ContactXMLItem.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

namespace {

// A contact list in a context of its own. The contacts are plain pointers to objects made by moc,
// so they are used only while the book exists.
struct Book {
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<ContactXMLItem *> contacts;

    ContactXMLItem *add(const QString &nick, const QVariantMap &values)
    {
        auto *c = moc.insertNewObject<ContactXMLItem>(ContactXMLItem::entityName());
        for (auto it = values.begin(); it != values.end(); ++it)
            c->setValueForKey(it.value(), it.key());
        // Written after the values, so a "nickName" among them would lose: dump() and the failure
        // messages identify contacts by this name.
        c->setValueForKey(nick, QStringLiteral("nickName"));
        // Comes after all values are set, as the filter fields are computed from them. The test
        // over every section filter sets more values later and calls this again.
        KTCMContactSearchKeys::updateFilterFieldValue(c);
        contacts << c;
        return c;
    }
};

// "name: nick nick" per item that takes contacts, "すべて" left out.
QStringList dump(const QList<KTCMFilterItemRef> &items, QList<ContactXMLItem *> pool)
{
    // The pool is passed by value: taking contacts out of it leaves the caller's list whole, and
    // the same book can be dumped again.
    QStringList out;
    for (const KTCMFilterItemRef &item : items) {
        const vp::Predicate q = item->query();
        // A null query means no condition, which is how "すべて" appears. It is skipped and takes
        // nothing from the pool.
        if (q.isNull())
            continue;
        QStringList taken;
        for (auto it = pool.begin(); it != pool.end();) {
            // The variant keeps the static type of the pointer it is given, so the contact is cast
            // to the base class that predicates work on.
            if (q.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(*it)))) {
                taken << (*it)->valueForKey(QStringLiteral("nickName")).toString();
                // erase() returns the next position, so the iterator moves on only in the other
                // branch.
                it = pool.erase(it);
            } else {
                ++it;
            }
        }
        // Items that take nothing leave no line, and neither do contacts that no item takes. An
        // expected list therefore has to name every contact for a lost one to be noticed.
        if (!taken.isEmpty())
            out << item->itemName() + QStringLiteral(": ") + taken.join(QLatin1Char(' '));
    }
    return out;
}

QStringList names(const QList<KTCMFilterItemRef> &items)
{
    QStringList out;
    for (const KTCMFilterItemRef &i : items)
        out << i->itemName();
    return out;
}

// A definition that isn't among the shipped ones, for data sources those don't use.
KTCMFilterConf conf(int id, const char *type, const char *source)
{
    return KTCMFilterConf(QVariantMap{
        {QStringLiteral("ID"), id},
        {QStringLiteral("Name"), QStringLiteral("f")},
        {QStringLiteral("Source"), QVariantMap{{QStringLiteral("Type"), QString::fromLatin1(type)},
                                               {QStringLiteral("DataSource"), QString::fromLatin1(source)}}}});
}

KTCMFilterConf shipped(int id)
{
    for (const KTCMFilterConf &c : KTCMFilterFactory::filterConfs())
        if (c.filterID().toInt() == id)
            return c;
    // The function returns a value, so ASSERT macros can't be used. The failure is recorded and
    // the caller goes on with an empty configuration.
    ADD_FAILURE() << "no filter " << id;
    return {};
}

} // namespace

TEST(Filters, KanaRowsTakeVoicedSmallAndHalfWidthReadingsAndLatinGroups)
{
    // Each reading tries one way of writing: ご is voiced, ｻ half-width, ぁ small, パ katakana with a
    // half-voiced mark, "Ｚｅｎ" full-width and "abe" lower case. A missing reading and one that
    // starts with a digit belong to no row and end in "その他".
    Book b;
    const QString reading = QStringLiteral("lastNamePronunciation");
    b.add(QStringLiteral("asada"), {{reading, QStringLiteral("あさだ")}});
    b.add(QStringLiteral("goto"), {{reading, QStringLiteral("ごとう")}});
    b.add(QStringLiteral("sato"), {{reading, QStringLiteral("ｻﾄｳ")}});
    b.add(QStringLiteral("small"), {{reading, QStringLiteral("ぁいざわ")}});
    b.add(QStringLiteral("pa"), {{reading, QStringLiteral("パク")}});
    b.add(QStringLiteral("wo"), {{reading, QStringLiteral("をの")}});
    b.add(QStringLiteral("abe"), {{reading, QStringLiteral("abe")}});
    b.add(QStringLiteral("zen"), {{reading, QStringLiteral("Ｚｅｎ")}});
    b.add(QStringLiteral("none"), {});
    b.add(QStringLiteral("digit"), {{reading, QStringLiteral("1ばん")}});
    const KTCMFilterPreset preset(shipped(11));
    const QList<KTCMFilterItemRef> items = preset.filterItems();
    // "すべて", the 18 syllabary rows and "その他".
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items.first()->itemName(), QStringLiteral("すべて"));
    EXPECT_EQ(items.last()->itemName(), QStringLiteral("その他"));
    EXPECT_EQ(dump(items, b.contacts),
              (QStringList{QStringLiteral("あ行: asada small"), QStringLiteral("か行: goto"), QStringLiteral("さ行: sato"),
                           QStringLiteral("は行: pa"), QStringLiteral("わ行: wo"), QStringLiteral("A: abe"),
                           QStringLiteral("V: zen"), QStringLiteral("その他: none digit")}));
    // The rules of a row: one "begins with" per letter, in katakana, joined by OR.
    const std::optional<KTCMPredicate> row = items.at(2)->searchPredicate();
    // Index 2 is か行, as "すべて" has 0 and あ行 has 1. Its five units stand for かきくけこ, and the first
    // looks for カ although the table holds か.
    ASSERT_TRUE(row);
    ASSERT_EQ(row->getPredicateUnitCount(), 5);
    const KTCMPredicateUnit *ka = row->getPredicateUnitAtIndex(0);
    // The field code that "LastNamePronunciation" has in the target-item table.
    EXPECT_EQ(ka->getSearchKey(), 63);
    EXPECT_EQ(ka->getOperatorType(), 5);
    EXPECT_EQ(ka->getValue1().toString(), QStringLiteral("カ"));
    EXPECT_TRUE(ka->getCompanySensitive());
    EXPECT_EQ(ka->getCompoundType(), 2);

    // A preset with a data source it doesn't know still has "すべて", and nothing else.
    EXPECT_EQ(names(KTCMFilterPreset(conf(30, "Preset", "Other")).filterItems()), QStringList{QStringLiteral("すべて")});
    // IDs below 11 are kept for the general items. The rows start at 11, so a new general item
    // needs an ID under that to count as preserved.
    for (const KTCMFilterItemRef &i : items)
        EXPECT_EQ(i->isPreservedItem(), i->itemID().toInt() < 11) << i->itemName().toStdString();
}

TEST(Filters, OrganizationNamesMergeAcrossWrittenForms)
{
    // Pairs that have to fall together: 株式会社 and the single character ㈱, with spaces around the
    // name, and full-width against plain letters. A name made only of a full-width space counts as
    // no name.
    Book b;
    const QString org = QStringLiteral("organizationName");
    b.add(QStringLiteral("a1"), {{org, QStringLiteral("株式会社アオバ")}});
    b.add(QStringLiteral("a2"), {{org, QStringLiteral("  ㈱アオバ ")}});
    b.add(QStringLiteral("b1"), {{org, QStringLiteral("ＡＢＣ商事")}});
    b.add(QStringLiteral("b2"), {{org, QStringLiteral("ABC商事")}});
    b.add(QStringLiteral("c1"), {{org, QStringLiteral("みどり")}});
    b.add(QStringLiteral("blank"), {{org, QStringLiteral("　")}});
    b.add(QStringLiteral("none"), {});
    KTCMFilterUnique unique(shipped(13), b.contacts);
    // Constructing the filter collects nothing; the names are there only after updateFilter().
    EXPECT_TRUE(unique.filterItems().isEmpty());
    unique.updateFilter();
    const QList<KTCMFilterItemRef> items = unique.filterItems();
    // "すべて", three merged names and "未設定". The dump below has one line less, because "すべて" has no
    // query.
    ASSERT_EQ(items.size(), 5) << names(items).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(items.last()->itemName(), QStringLiteral("未設定"));
    QStringList merged = dump(items, b.contacts);
    ASSERT_EQ(merged.size(), 4);
    EXPECT_TRUE(merged.contains(QStringLiteral("未設定: blank none")));
    // Only the contacts at the end of a line are compared, so the test leaves open which written
    // form names the item and in what order the names come.
    for (const char *pair : {"a1 a2", "b1 b2", "c1"})
        EXPECT_EQ(std::count_if(merged.begin(), merged.end(),
                                [&](const QString &line) { return line.endsWith(QString::fromUtf8(pair)); }),
                  1) << pair;
    // A choice outlives a rebuild in which the positions changed.
    const KTCMFilterItemRef chosen = items.at(2);
    b.add(QStringLiteral("first"), {{org, QStringLiteral("0番館")}});
    unique = KTCMFilterUnique(shipped(13), b.contacts);
    unique.updateFilter();
    // The rebuilt filter has new items, so the choice has to be found by what the item stands for
    // and not by its old index. The line after checks the same for the last item, "未設定".
    EXPECT_EQ(unique.filterItems().at(unique.indexOfFilterItem(*chosen))->itemName(), chosen->itemName());
    EXPECT_EQ(unique.indexOfFilterItem(*unique.filterItems().last()), unique.filterItems().size() - 1);

    // A field without a key path lists, and tests, the organization names.
    KTCMFilterUnique byAddress(conf(40, "Unique", "AddressLine1"), b.contacts);
    byAddress.updateFilter();
    EXPECT_EQ(byAddress.filterItems().size(), unique.filterItems().size());
    EXPECT_EQ(dump(byAddress.filterItems(), b.contacts).size(), 5);

    // Without any value: "すべて" and "未設定".
    Book empty;
    empty.add(QStringLiteral("x"), {});
    KTCMFilterUnique none(shipped(13), empty.contacts);
    none.updateFilter();
    EXPECT_EQ(names(none.filterItems()), (QStringList{QStringLiteral("すべて"), QStringLiteral("未設定")}));
    EXPECT_EQ(dump(none.filterItems(), empty.contacts), QStringList{QStringLiteral("未設定: x")});
}

TEST(Filters, OrganizationSectionsFollowTheIndexStripOrderWithReadings)
{
    Book b;
    const QString org = QStringLiteral("organizationName"), reading = QStringLiteral("organizationNamePronunciation");
    // か is added before ア, so the expected order can't come from the order of insertion. The
    // half-width reading ｱｵﾊﾞ is shown in full width, and "Zeta", which has no reading, is shown
    // by its name alone and after the kana.
    b.add(QStringLiteral("k"), {{org, QStringLiteral("かもめ")}, {reading, QStringLiteral("カモメ")}});
    b.add(QStringLiteral("a"), {{org, QStringLiteral("アオバ")}, {reading, QStringLiteral("ｱｵﾊﾞ")}});
    b.add(QStringLiteral("z"), {{org, QStringLiteral("Zeta")}});
    // The last argument puts the reading in front of the name. Without it, as in the second
    // filter, the names stand alone but keep the order of the readings.
    KTCMFilterUniqueOrganizationNameSection shown(shipped(13), b.contacts, true);
    shown.updateFilter();
    EXPECT_EQ(names(shown.filterItems()),
              (QStringList{QStringLiteral("すべて"), QStringLiteral("アオバ アオバ"), QStringLiteral("カモメ かもめ"),
                           QStringLiteral("Zeta"), QStringLiteral("未設定")}));
    KTCMFilterUniqueOrganizationNameSection plain(shipped(13), b.contacts);
    plain.updateFilter();
    EXPECT_EQ(dump(plain.filterItems(), b.contacts),
              (QStringList{QStringLiteral("アオバ: a"), QStringLiteral("かもめ: k"), QStringLiteral("Zeta: z")}));
}

TEST(Filters, DateBucketsUnderAFixedClock)
{
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    const QDateTime now(QDate(2026, 12, 28), QTime(12, 0), tokyo);
    // The clock stays fixed until this object goes out of scope. It is set up before the filter is
    // built and stays through the dump, so items and queries work with the same day.
    vp::Clock::Override fixed(now);
    Book b;
    auto at = [&](int y, int m, int d, int h = 10) { return QDateTime(QDate(y, m, d), QTime(h, 0), tokyo); };
    b.add(QStringLiteral("today"), {})->setDateOfCreation(at(2026, 12, 28, 9));
    // 45 days before 28 December is 13 November: older than the 30 days, which reach back to 28
    // November, and therefore in "11月".
    b.add(QStringLiteral("days45"), {})->setDateOfCreation(now.addDays(-45));
    b.add(QStringLiteral("oct31"), {})->setDateOfCreation(at(2026, 10, 31, 23));
    b.add(QStringLiteral("oct2"), {})->setDateOfCreation(at(2026, 10, 2));
    b.add(QStringLiteral("y2019"), {})->setDateOfCreation(at(2019, 5, 5));
    // A date after today is in none of the day, month or year items. "日付なし" takes this contact,
    // whereas a contact without a date goes to "未設定".
    b.add(QStringLiteral("later"), {})->setDateOfCreation(at(2027, 3, 1));
    b.add(QStringLiteral("undated"), {})->setDateOfCreation(QDateTime());
    KTCMFilterFromFile filter(shipped(16));
    // Has to come before filterItems(): the month and year items are made from the contacts'
    // dates, and without contacts only the file's own items are there, as the last check shows.
    filter.setContactXMLItems(b.contacts);
    const QList<KTCMFilterItemRef> items = filter.filterItems();
    // "10月" is listed twice, and both October contacts go to the first of the two, so the dump has
    // a single line for the month. The item without a name takes no contact here.
    EXPECT_EQ(names(items),
              (QStringList{QStringLiteral("すべて"), QStringLiteral("今日"), QStringLiteral("昨日"),
                           QStringLiteral("過去7日間"), QStringLiteral("過去30日間"), QString(), QStringLiteral("11月"),
                           QStringLiteral("10月"), QStringLiteral("10月"), QStringLiteral("2019年"),
                           QStringLiteral("日付なし"), QStringLiteral("その他"), QStringLiteral("未設定")}));
    EXPECT_EQ(dump(items, b.contacts),
              (QStringList{QStringLiteral("今日: today"), QStringLiteral("11月: days45"), QStringLiteral("10月: oct31 oct2"),
                           QStringLiteral("2019年: y2019"), QStringLiteral("日付なし: later"),
                           QStringLiteral("未設定: undated")}));
    // Without contacts: "すべて", the file's items, "その他" and "未設定".
    KTCMFilterFromFile bare(shipped(17));
    EXPECT_EQ(names(bare.filterItems()).size(), 1 + 4 + 2);
}

TEST(Filters, TheRestOfADateFilterIsEveryDatedContactNoItemTakes)
{
    // A file filter whose items leave dated contacts over: "その他" takes
    // those, "未設定" those without a date.
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    // On 15 June the contact of 1 March is 106 days old, beyond the longest of the fixed items, 30
    // days.
    vp::Clock::Override fixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0), tokyo));
    Book b;
    b.add(QStringLiteral("old"), {})->setDateOfCreation(QDateTime(QDate(2026, 3, 1), QTime(8, 0), tokyo));
    b.add(QStringLiteral("undated"), {})->setDateOfCreation(QDateTime());
    // No contacts are given to this filter, so it has no month or year items. mid(1, 4) leaves out
    // "すべて" and keeps the four from today to the last 30 days.
    const QList<KTCMFilterItemRef> fixedItems = KTCMFilterFromFile(shipped(16)).filterItems().mid(1, 4);
    // Both items are built from the same four and tell their contacts apart by whether there is a
    // date at all.
    const QList<KTCMFilterItemRef> items{KTCMFilterItemOther::filterItemWithFilterItems(fixedItems),
                                         KTCMFilterItemBlank::filterItemWithFilterItems(fixedItems, false)};
    EXPECT_EQ(dump(fixedItems + items, b.contacts),
              (QStringList{QStringLiteral("その他: old"), QStringLiteral("未設定: undated")}));
}

TEST(Filters, TheFactoryMakesEveryDefinedFilter)
{
    Book b;
    b.add(QStringLiteral("x"), {{QStringLiteral("organizationName"), QStringLiteral("アオバ")}});
    // The filters come in the order of their IDs, so position 2 is filter 13 and position 3 is
    // filter 14.
    const QList<std::shared_ptr<KTCMFilter>> filters = KTCMFilterFactory::factory().filters(b.contacts);
    QList<int> ids;
    for (const auto &f : filters)
        ids << f->filterID().toInt();
    EXPECT_EQ(ids, (QList<int>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_TRUE(dynamic_cast<KTCMFilterUnique *>(filters.at(2).get()));
    // The organization filter needs this before it has items; the prefecture filter below is read
    // without it, since its items come from its file.
    filters.at(2)->updateFilter();
    // "すべて", アオバ and "未設定".
    EXPECT_EQ(filters.at(2)->filterItems().size(), 3);
    // "すべて", the 47 prefectures, then "その他" and "未設定".
    EXPECT_EQ(filters.at(3)->filterItems().size(), 1 + 47 + 2);
}

TEST(Filters, OnePassPlacementAgreesWithTheItemsQueries)
{
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 30), tokyo);
    vp::Clock::Override fixed(now);
    Book b;
    // Seven names, of which the first two and the next two merge and the empty one and the
    // full-width space count as missing. As 7 and 11 have no common factor, the contacts without a
    // date are spread over all seven.
    const char *orgs[] = {"株式会社アオバ", " ㈱アオバ", "ＡＢＣ商事", "ABC商事", "", "みどり", "　"};
    for (int i = 0; i < 120; ++i) {
        ContactXMLItem *c = b.add(QStringLiteral("c%1").arg(i),
                                  {{QStringLiteral("organizationName"), QString::fromUtf8(orgs[i % 7])}});
        // Dates from 2027 back to 2024, with none every eleventh contact.
        c->setDateOfCreation(i % 11 == 0 ? QDateTime() : now.addDays(300 - i * 9));
        // One contact for each of 120 days in a row, so today, yesterday and both sides of the 7
        // and 30 day borders all occur.
        c->setLastUpdate(now.addDays(-i));
    }
    // The order each item takes its contacts in, by queries and by one pass.
    auto byQueries = [&](const QList<KTCMFilterItemRef> &items) {
        QHash<const ContactXMLItem *, int> out;
        // A copy from which taken contacts are removed, so a later item can't take them again and
        // the first match decides.
        QList<ContactXMLItem *> pool = b.contacts;
        for (int i = 0; i < items.size(); ++i) {
            const vp::Predicate q = items[i]->query();
            // "すべて" is passed over, so no contact is recorded under its index.
            if (q.isNull())
                continue;
            pool.removeIf([&](ContactXMLItem *c) {
                const bool taken = q.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c)));
                if (taken)
                    out.insert(c, i);
                return taken;
            });
        }
        return out;
    };
    KTCMFilterUnique organizations(shipped(13), b.contacts);
    // The organization filter gets its contacts in the constructor and its items here; the two
    // file filters get theirs through setContactXMLItems().
    organizations.updateFilter();
    KTCMFilterFromFile created(shipped(16)), updated(shipped(17));
    created.setContactXMLItems(b.contacts);
    updated.setContactXMLItems(b.contacts);
    // The filters are listed by pointer, so the loop works on the objects themselves and their own
    // overrides.
    for (const KTCMFilter *filter : std::initializer_list<const KTCMFilter *>{&organizations, &created, &updated}) {
        SCOPED_TRACE(filter->filterID().toInt());
        const QList<KTCMFilterItemRef> items = filter->filterItems();
        const QHash<const ContactXMLItem *, int> fast = KTCMFilterSections::itemIndexes(*filter, items, b.contacts);
        const QHash<const ContactXMLItem *, int> slow = byQueries(items);
        // Every contact needs a place, the ones without a date or an organization included.
        ASSERT_EQ(fast.size(), b.contacts.size());
        for (const ContactXMLItem *c : std::as_const(b.contacts)) {
            // value() of a missing contact would be 0, the index of "すべて", so a missing one is
            // reported here before the names are compared.
            ASSERT_TRUE(slow.contains(c)) << c->valueForKey(QStringLiteral("nickName")).toString().toStdString();
            // Items of one name stand for one bucket: the first of them takes its contacts.
            EXPECT_EQ(items[fast.value(c)]->itemName(), items[slow.value(c)]->itemName())
                << c->valueForKey(QStringLiteral("nickName")).toString().toStdString();
        }
    }
}

// Every section filter over a small book of edge cases: the sections'
// names, their "未設定" item and each contact's item are those of the
// filter's items taking the contacts in order by their own queries.
TEST(Filters, SectionsOfEverySectionFilterAgreeWithTheItemsQueries)
{
    const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 30), tokyo);
    vp::Clock::Override fixed(now);
    Book b;
    // The contacts get this as their default location when they are added, before "addressLine1"
    // is written to them. The assertion after the loop makes sure that the address can be read
    // back; otherwise the prefecture filter would see only contacts without one.
    const QString home = ContactLocations::locationTypes().value(0);
    struct Row {
        const char *organization, *reading, *address;
        QDateTime created;
    };
    // Midnight, while the clock stands at 9:30. Dates given relative to it lie exactly on a day's
    // border: today itself is the first moment of the day, and one second less belongs to
    // yesterday.
    const QDateTime today(QDate(2026, 3, 10), QTime(0, 0), tokyo);
    const Row rows[] = {
        {"株式会社アオバ", "あおば", "東京都千代田区千代田", today},
        {" ㈱アオバ", "アオバ", "東京都渋谷区", today.addSecs(-1)},          // yesterday's last second
        {"ＡＢＣ商事", "えーびーしー", "北海道札幌市", today.addDays(-7)},   // the border of 7 days
        {"abc商事", "", "ﾎｯｶｲﾄﾞｳ", today.addDays(-30)},                      // half-width kana, 30 days
        {"ABC商事", "ガッコウ", "神奈川県横浜市", today.addDays(-30).addSecs(-1)},
        {"", "", "", QDateTime(QDate(2026, 2, 1), QTime(0, 0), tokyo)},      // a month's first moment
        {"　", "ぱんだ", " 東京都", QDateTime(QDate(2026, 1, 1), QTime(0, 0), tokyo)}, // leading space
        {"みどり", "ミドリ", "大阪府大阪市", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), tokyo)},
        {"みどり", "Midori", "パリ", QDateTime(QDate(2025, 1, 1), QTime(0, 0), tokyo)}, // no prefecture
        {"Zebra", "ｚｅｂｒａ", "京都府", QDateTime(QDate(2027, 1, 1), QTime(0, 0), tokyo)}, // a later year
        {"ｚｅｂｒａ", "zebra", "沖縄県", today.addDays(2)},                   // after today
        {"商事", "しょうじ", "東京都", QDateTime()},                          // no date
    };
    int n = 0;
    for (const Row &r : rows) {
        ContactXMLItem *c = b.add(QStringLiteral("c%1").arg(n++), {{QStringLiteral("defaultPrintTargetLocation"), home}});
        c->setValueForKey(QString::fromUtf8(r.organization), QStringLiteral("organizationName"));
        c->setValueForKey(QString::fromUtf8(r.reading), QStringLiteral("lastNamePronunciation"));
        c->setValueForKey(QString::fromUtf8(r.reading), QStringLiteral("organizationNamePronunciation"));
        c->setValueForKey(QString::fromUtf8(r.address), QStringLiteral("addressLine1"));
        // add() computed the filter fields before these four values were set, so they are computed
        // again.
        KTCMContactSearchKeys::updateFilterFieldValue(c);
        c->setDateOfCreation(r.created);
        // Both dates are equal, so the filters by creation and by update meet the same border
        // cases.
        c->setLastUpdate(r.created);
    }
    // A contact without any value.
    b.add(QStringLiteral("c%1").arg(n++), {});
    ASSERT_EQ(b.contacts.first()->valueForKey(QStringLiteral("addressLine1")).toString(), QStringLiteral("東京都千代田区千代田"));
    for (int id : {11, 12, 13, 14, 15, 16, 17}) {
        SCOPED_TRACE(id);
        const KTCMFilterConf definition = shipped(id);
        const std::shared_ptr<KTCMFilter> filter = KTCMFilterFactory::filterWithConf(definition, b.contacts);
        ASSERT_TRUE(filter);
        // Runs before filterItems() is read. This test never calls updateFilter(), and an
        // organization filter that hasn't been updated has no items to compare with, so keep the
        // two in this order.
        const std::optional<KTCMFilterSections::Sections> sections = KTCMFilterSections::sections(*filter, b.contacts);
        ASSERT_TRUE(sections);
        const QList<KTCMFilterItemRef> items = filter->filterItems();
        QStringList expectedNames;
        int expectedBlank = -1;
        // Starts after "すべて", which the sections leave out: the section index is the item index
        // less one.
        for (int i = 1; i < items.size(); ++i) {
            // 2 is the ID of "未設定". The number of names collected so far is the index that this
            // item is about to get; without such an item the value stays -1.
            if (items[i]->itemID().isValid() && items[i]->itemID().toInt() == 2)
                expectedBlank = int(expectedNames.size());
            expectedNames << items[i]->itemName();
        }
        EXPECT_EQ(sections->itemNames, expectedNames);
        EXPECT_EQ(sections->blankItem, expectedBlank);
        // A contact goes to the first item whose query matches it; items of
        // one name stand for one date bucket, the first of them taking it.
        QList<ContactXMLItem *> pool = b.contacts;
        QSet<QString> sectionsTaken;
        for (int i = 1; i < items.size(); ++i) {
            const vp::Predicate q = items[i]->query();
            pool.removeIf([&](ContactXMLItem *c) {
                if (!q.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                    return false;
                const QString nick = c->valueForKey(QStringLiteral("nickName")).toString();
                // -1 stands for a contact without a section. The plain default of 0 would be taken
                // for the first section.
                const int placed = sections->itemOfContact.value(c, -1);
                EXPECT_GE(placed, 0) << nick.toStdString();
                if (placed >= 0) {
                    EXPECT_EQ(sections->itemNames.at(placed), items[i]->itemName()) << nick.toStdString();
                }
                // Filters 16 and 17 can have several items of one name, so only the name is
                // compared for them. In the others the position has to agree too: item 3 is
                // section 2.
                if (id != 16 && id != 17) {
                    EXPECT_EQ(placed, i - 1) << nick.toStdString();
                }
                sectionsTaken.insert(items[i]->itemName());
                return true;
            });
        }
        // Contacts that no query took must have no section either.
        for (ContactXMLItem *c : std::as_const(pool))
            EXPECT_FALSE(sections->itemOfContact.contains(c)) << c->valueForKey(QStringLiteral("nickName")).toString().toStdString();
        // The book reaches more than the rest and the blank items (the
        // company rows read a company reading these contacts lack).
        if (id != 12) {
            // Without this the comparison would also hold if every contact fell into "その他" or
            // "未設定" and no real section were tried.
            EXPECT_GE(sectionsTaken.size(), 4) << sectionsTaken.values().join(u' ').toStdString();
        }
    }
}

// No section is kept from one build to the next: a changed organization
// shows in the next build.
TEST(Filters, AChangedOrganizationShowsInTheNextSections)
{
    Book b;
    ContactXMLItem *c = b.add(QStringLiteral("x"), {{QStringLiteral("organizationName"), QStringLiteral("アオバ")}});
    b.add(QStringLiteral("y"), {{QStringLiteral("organizationName"), QStringLiteral("みどり")}});
    // updateFilter() isn't called in this test: sections() has to work from the contacts as they
    // are at each call.
    KTCMFilterUnique organizations(shipped(13), b.contacts);
    auto first = KTCMFilterSections::sections(organizations, b.contacts);
    ASSERT_TRUE(first);
    // The plain organization filter puts みどり first, which is neither the order of insertion nor
    // the kana order of the filter with readings.
    EXPECT_EQ(first->itemNames, (QStringList{QStringLiteral("みどり"), QStringLiteral("アオバ"), QStringLiteral("未設定")}));
    // Clears the name. The filter object and the contact list stay the same, so only a fresh
    // reading of the contact can change the second result.
    c->setValueForKey(QString(), QStringLiteral("organizationName"));
    auto second = KTCMFilterSections::sections(organizations, b.contacts);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->itemNames, (QStringList{QStringLiteral("みどり"), QStringLiteral("未設定")}));
    // The contact moves to "未設定", now index 1. A contact missing from the table would give 0 here
    // and fail.
    EXPECT_EQ(second->itemOfContact.value(c), second->blankItem);
}
