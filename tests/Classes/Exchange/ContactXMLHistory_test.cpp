// The greeting history in the XML address format: the status and memo items
// the writer appends, sixteen years there and back, and the older forms of
// other editions (per-category marks, per-year records) as the reader takes them.
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTContactXMLHistory.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The position in this list links a category to its renamed name and its status and memo items in
// the tests below, which use one index for all of them. Reordering it means reordering those lists
// too.
const QStringList kCategories = {u"年賀状"_qs,  u"年賀状メール"_qs, u"暑中見舞"_qs,
                                 u"暑中見舞メール"_qs, u"その他"_qs, u"その他メール"_qs};

// An in-memory book for one test: a context without a store, a root holding the current year, and
// the master tables. Entries, contacts and root belong to the context, so the pointers handed out
// are good while the book lives.
struct HistoryBook {
    // Declared before the context, which is built from it; members are initialised in declaration
    // order.
    decltype(KTCMContactListMigrationManager::latestManagedObjectModel()) model =
        KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext context{model};
    ContactXML *root = nullptr;

    explicit HistoryBook(int nowYear)
    {
        root = context.insertNewObject<ContactXML>(ContactXML::entityName());
        root->setValueForKey(nowYear, u"nowYear"_qs);
        // Puts the six usual categories into the book, which greeting() then looks up by name.
        KTCMHistoryDataManager::createMasterTables(root);
    }
    int nowYear() const { return root->valueForKey(u"nowYear"_qs).toInt(); }
    ContactXMLItem *add(const QString &name)
    {
        // The second argument is the number of contacts already in the book: 0 for the first, 1
        // for the next.
        ContactXMLItem *c = KTCMContactDefaults::newRecord(&context, int(context.fetch(u"ContactXMLItem"_qs).size()));
        c->setValueForKey(name, u"lastName"_qs);
        return c;
    }
    QList<ContactXMLItem *> contacts()
    {
        QList<ContactXMLItem *> out;
        for (vp::ManagedObject *o : context.fetch(u"ContactXMLItem"_qs))
            out << static_cast<ContactXMLItem *>(o);
        // Sorted by record number so that tests can rely on first() whatever order the fetch
        // gives; contacts with equal numbers keep their fetched order.
        std::stable_sort(out.begin(), out.end(),
                         [](ContactXMLItem *a, ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
        return out;
    }
    // The contact's entry of the category and year, made when missing.
    vp::ManagedObject *greeting(ContactXMLItem *c, const QString &category, int year, bool make = true)
    {
        // Looked up by the name the category has now, so after a rename the old name no longer
        // leads to it. An unknown name ends in null before any entry is made.
        vp::ManagedObject *cat = KTCMHistoryDataManager::findCategoryWithName(category, &context, false);
        if (!cat)
            return nullptr;
        for (vp::ManagedObject *g : c->toMany(u"historyGreetingItems"_qs))
            if (g->toOne(u"historyGreetingCategory"_qs) == cat && g->valueForKey(u"year"_qs).toInt() == year)
                return g;
        if (!make)
            return nullptr;
        // Makes one year for one category. The last argument is at least the book's year: for a
        // book of 2024, an entry of 1995 passes 2024 and one of 2025 passes 2025.
        KTCMHistoryDataManager::createHistoryGreetingItemOn(c, 1, year, {cat}, std::max(year, nowYear()));
        // Looks again for the entry just made. With make false the second call cannot create or
        // recurse further, so a failed creation gives null instead of an endless loop.
        return greeting(c, category, year, false);
    }
    QString write()
    {
        KTContactXML xml;
        xml.setManagedObjectContext(&context);
        return xml.exportToContactXML();
    }
    // Imports into this same book, beside the contacts it already has, and returns just those the
    // import made.
    QList<ContactXMLItem *> read(const QString &text)
    {
        KTContactXML xml;
        xml.setManagedObjectContext(&context);
        QList<ContactXMLItem *> made;
        QString message;
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a list. A failed import is reported here, and the caller's check of the
        // list size ends the test.
        EXPECT_TRUE(xml.importFromContactXML(text.toUtf8(), &made, &message)) << message.toStdString();
        return made;
    }
};

// The text of the named extension item in a written document.
QString itemText(const QString &document, const QString &name)
{
    // Takes the first match in the text, so for a later contact the caller must cut the document
    // first. The result is the raw XML text with its entities, such as "&lt;", and a null string
    // when there is no such item.
    const QRegularExpression re(u"name=\"%1\" xml:lang=\"ja-JP\">([^<]*)</ExtensionItem>"_qs.arg(name));
    const QRegularExpressionMatch m = re.match(document);
    return m.hasMatch() ? m.captured(1) : QString();
}

// One contact's document with the given extension items.
QString documentWith(const QStringList &items)
{
    // The items go in as they are, so their values must already be valid XML text. The contact's
    // opening tag occurs once, which a test below uses to put another contact in front.
    QString out = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML version=\"1.1\">\n<ContactXMLItem>\n"
                  "<PersonName><PersonNameItem><LastName>北村</LastName></PersonNameItem></PersonName>\n<Extension>\n"_qs;
    for (const QString &item : items)
        out += item + u'\n';
    return out + u"</Extension>\n</ContactXMLItem>\n</ContactXML>\n"_qs;
}

QString item(const QString &name, const QString &value)
{
    // Both values are filled in by one arg() call, so a "%1" inside the name or value would not be
    // replaced in turn.
    return u"<ExtensionItem extensionType=\"Extended\" name=\"%1\">%2</ExtensionItem>"_qs.arg(name, value);
}

// A status item is sixteen digits, one a year from base - 14 to base + 1, then the year before the
// first. A digit is four times the sent mark plus the received mark. For base 2024 the digits
// cover 2010 to 2025: 2020 is the eleventh, and sent 1 with received 2 gives 4 + 2 = 6.
TEST(ContactXMLHistoryWriter, StatusDigitsAndMemosOfSixteenYears)
{
    HistoryBook b(2024);
    ContactXMLItem *c = b.add(u"秋山"_qs);
    // Entries only from 2020 on: ten years before them are "0".
    KTCMHistoryDataManager::createHistoryGreetingItemOn(c, 6, 2025, KTCMHistoryDataManager::greetingCategories(&b.context),
                                                        2024);
    vp::ManagedObject *y2020 = b.greeting(c, u"年賀状"_qs, 2020);
    y2020->setValueForKey(1, u"sent"_qs);
    y2020->setValueForKey(2, u"recieved"_qs); // a card sent, a mourning notice received
    b.greeting(c, u"年賀状"_qs, 2025)->setValueForKey(1, u"sent"_qs);
    b.greeting(c, u"暑中見舞"_qs, 2023)->setValueForKey(1, u"recieved"_qs);
    b.greeting(c, u"年賀状"_qs, 2024)->setValueForKey(u"元気です"_qs, u"memo"_qs);

    const QString text = b.write();
    EXPECT_EQ(itemText(text, u"vrxBaseYear"_qs), u"2024"_qs);
    EXPECT_EQ(itemText(text, u"X-NYCardHistory"_qs), u"0000000000600004" "2009"_qs);
    EXPECT_EQ(itemText(text, u"X-History1"_qs), u"0000000000000100" "2009"_qs); // the summer card
    EXPECT_EQ(itemText(text, u"X-History2"_qs), u"0000000000000000" "2009"_qs);
    // The writing order: New Year card, New Year mail, summer card, summer mail, other, other mail.
    const QStringList order = {u"vrxBaseYear"_qs, u"X-NYCardHistory"_qs, u"X-History2"_qs, u"X-History1"_qs,
                               u"X-History3"_qs, u"X-History4"_qs,       u"X-History5"_qs, u"X-NYCardComment"_qs};
    // A name that is missing gives -1, which is never greater than the last position, so this loop
    // checks presence as well as order.
    qsizetype at = -1;
    for (const QString &name : order) {
        const qsizetype next = text.indexOf(u"name=\"%1\""_qs.arg(name));
        EXPECT_GT(next, at) << name.toStdString();
        at = next;
    }
    // One memo item, for the category that has a memo: the first year, then
    // sixteen entries separated by "\m".
    EXPECT_EQ(itemText(text, u"X-NYCardComment"_qs),
              u"2010"_qs + u"\\m"_qs.repeated(15) + u"元気です\\c"_qs + u"\\m"_qs);
    // Categories without a memo get no memo item, whereas a status item is written even when its
    // digits are all 0. "X-NYCardComment" does not contain the searched text, so it is not
    // counted.
    EXPECT_EQ(text.count(u"X-Comment"_qs), 0);
    // The history lines stay inside the contact's extension.
    EXPECT_LT(text.indexOf(u"X-History5"_qs), text.indexOf(u"</Extension>"_qs));
}

// A book with gaps in its history: entries of some categories and years
// only, one far outside the sixteen years, and a contact without any.
void fillSparseHistory(HistoryBook &b)
{
    // Both books of the next test are filled by this one function, so they differ just by the
    // entries added afterwards. The category names must still be the usual ones, as the entries
    // are used without a null check.
    ContactXMLItem *a = b.add(u"秋山"_qs);
    b.greeting(a, u"年賀状"_qs, 2012)->setValueForKey(1, u"sent"_qs);
    b.greeting(a, u"年賀状"_qs, 2020)->setValueForKey(2, u"recieved"_qs);
    // The memo has characters that XML must escape, and its entry has no marks, so it shows in the
    // memo item and leaves its status digit at 0.
    b.greeting(a, u"年賀状"_qs, 2022)->setValueForKey(u"<元気> & 無事"_qs, u"memo"_qs);
    b.greeting(a, u"暑中見舞メール"_qs, 2025)->setValueForKey(u"返信済み"_qs, u"memoRecieved"_qs);
    ContactXMLItem *old = b.add(u"古川"_qs);
    // 1995 lies before 2010, the first year written for base 2024, so this mark must not appear in
    // the digits.
    b.greeting(old, u"その他"_qs, 1995)->setValueForKey(1, u"sent"_qs);
    b.greeting(old, u"その他"_qs, 2024)->setValueForKey(2, u"sent"_qs);
    b.add(u"新井"_qs);
}

// Every greeting entry of the book with its values, in a stable order.
QStringList greetingEntries(vp::ManagedObjectContext &context)
{
    QStringList out;
    for (vp::ManagedObject *g : context.fetch(u"HistoryGreetingItem"_qs)) {
        const vp::ManagedObject *cat = g->toOne(u"historyGreetingCategory"_qs);
        const vp::ManagedObject *who = g->toOne(u"contactXMLItem"_qs);
        // An entry that has lost its contact or category is still listed, with an empty field, so
        // such a change shows in the comparison too.
        QStringList fields = {who ? who->valueForKey(u"lastName"_qs).toString() : QString(),
                              cat ? cat->valueForKey(u"name"_qs).toString() : QString()};
        for (const char *key : {"year", "sent", "recieved", "memo", "memoRecieved"})
            fields << g->valueForKey(QString::fromLatin1(key)).toString();
        out << fields.join(u'|');
    }
    // Sorted because the fetch order may differ between two calls that see the same entries.
    out.sort();
    return out;
}

TEST(ContactXMLHistoryWriter, TheBookIsWrittenAsItIsAndLeftUnchanged)
{
    // The writer used to give every contact its missing entries first;
    // a book that has them all is written as one with the gaps.
    HistoryBook filled(2024);
    fillSparseHistory(filled);
    // Proves that the filled book really had gaps; otherwise the two texts compared below would
    // come from equally filled books.
    ASSERT_GT(KTCMHistoryDataManager::makeGreetingItemsOn(filled.contacts()), 0);
    const QString withEveryEntry = filled.write();

    // Declared before the book that stores its file here, so the book is destroyed first and the
    // directory removed after it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    HistoryBook b(2024);
    fillSparseHistory(b);
    vp::Error error;
    // The save comes after the filling, so the book has nothing unsaved when the writer starts.
    // Without it the contacts just added would themselves count as changes and the last check
    // could not hold.
    ASSERT_TRUE(b.context.addStore(vp::StoreType::SQLite, dir.filePath(u"book.vrb29"_qs), {}, &error) &&
                b.context.save(&error))
        << error.localizedDescription().toStdString();
    const QStringList before = greetingEntries(b.context);
    // Counts objects of all entities in the context, so something other than a greeting entry made
    // by the writer would be noticed as well.
    const qsizetype objects = b.context.registeredObjects().size();

    EXPECT_EQ(b.write(), withEveryEntry);
    EXPECT_EQ(itemText(withEveryEntry, u"X-NYCardHistory"_qs), u"0040000000200000" "2009"_qs);
    // The text is cut at the second contact's name because itemText takes the first match. The
    // sent mark 2 of 2024 is the digit 4 * 2 = 8 in fifteenth place, and 1995 leaves no trace.
    EXPECT_EQ(itemText(withEveryEntry.mid(withEveryEntry.indexOf(u"古川"_qs)), u"X-History4"_qs),
              u"0000000000000080" "2009"_qs);
    EXPECT_TRUE(withEveryEntry.contains(u"&lt;元気&gt; &amp; 無事\\c"_qs));
    // Nothing added, nothing to save.
    EXPECT_EQ(greetingEntries(b.context), before);
    EXPECT_EQ(b.context.registeredObjects().size(), objects);
    EXPECT_FALSE(b.context.hasChanges());
}

TEST(ContactXMLHistoryRoundTrip, SixteenYearsOfEveryCategoryComeBack)
{
    HistoryBook source(2024);
    ContactXMLItem *a = source.add(u"青木"_qs);
    ContactXMLItem *none = source.add(u"空"_qs);
    Q_UNUSED(none);
    const QString longMemo = u"とても長いメモ、三十文字を超えると切られてしまうので注意してください。"_qs;
    // The reader keeps 30 characters of a memo. The text must be longer than that, or the
    // comparison with left(30) below would not test the cut.
    ASSERT_GT(longMemo.size(), 30);
    struct Mark {
        int sent, received;
        QString memo, memoReceived;
    };
    // What was put in, by category and year: six categories of sixteen years, 96 marks, compared
    // one by one after the import.
    QHash<QPair<QString, int>, Mark> marks;
    for (int ci = 0; ci < kCategories.size(); ++ci)
        for (int y = 2010; y <= 2025; ++y) {
            Mark m{(y + ci) % 3, (y * 7 + ci) % 3, QString(), QString()};
            // The memo holds all five characters with a meaning in XML. It falls on a different
            // year for neighbouring categories: 2012 for the first (index 0), 2011 for the second,
            // so a memo landing in the wrong category or year is noticed.
            if ((y + ci) % 4 == 0)
                m.memo = u"%1年 <&> 'お礼' \"済\""_qs.arg(y);
            // The long memo goes to the first and last categories, as 2015 + 0 and 2015 + 5 are
            // divisible by 5.
            if ((y + ci) % 5 == 0)
                m.memoReceived = y == 2015 ? longMemo : u"返信%1"_qs.arg(y);
            marks.insert({kCategories[ci], y}, m);
            vp::ManagedObject *g = source.greeting(a, kCategories[ci], y);
            ASSERT_TRUE(g);
            g->setValueForKey(m.sent, u"sent"_qs);
            g->setValueForKey(m.received, u"recieved"_qs);
            g->setValueForKey(m.memo, u"memo"_qs);
            g->setValueForKey(m.memoReceived, u"memoRecieved"_qs);
        }
    const QString text = source.write();

    // A new book in a later year takes the file's base year.
    HistoryBook target(2026);
    const QList<ContactXMLItem *> made = target.read(text);
    // The contact without marks is in the file as well and comes back as a contact of its own.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(target.nowYear(), 2024);
    ContactXMLItem *b = made.first();
    for (int ci = 0; ci < kCategories.size(); ++ci)
        for (int y = 2010; y <= 2025; ++y) {
            const Mark m = marks.value({kCategories[ci], y});
            // Looked up with make false: otherwise an entry the import failed to make would be
            // created here and just its values would be found wrong.
            vp::ManagedObject *g = target.greeting(b, kCategories[ci], y, false);
            ASSERT_TRUE(g) << kCategories[ci].toStdString() << " " << y;
            EXPECT_EQ(g->valueForKey(u"sent"_qs).toInt(), m.sent) << kCategories[ci].toStdString() << " " << y;
            EXPECT_EQ(g->valueForKey(u"recieved"_qs).toInt(), m.received) << kCategories[ci].toStdString() << " " << y;
            // A memo that was never set is a null string, which compares equal to the empty text
            // read back; left(30) leaves shorter memos as they are.
            EXPECT_EQ(g->valueForKey(u"memo"_qs).toString(), m.memo.left(30)) << y;
            EXPECT_EQ(g->valueForKey(u"memoRecieved"_qs).toString(), m.memoReceived.left(30)) << y;
        }
    // Every contact has its entries for every category and year afterwards.
    for (ContactXMLItem *c : made)
        for (const QString &cat : kCategories)
            EXPECT_TRUE(target.greeting(c, cat, 2025, false)) << cat.toStdString();
    // Written again, the book gives the same history.
    const QString again = target.write();
    // The first text still has the long memo in full while the second has it cut, so the cut is
    // made in the first before comparing. The memo has no characters to escape, so it can be
    // searched for in the raw text.
    for (const QString &name : {u"X-NYCardHistory"_qs, u"X-History3"_qs, u"X-Comment5"_qs})
        EXPECT_EQ(itemText(again, name), itemText(text, name).replace(longMemo, longMemo.left(30))) << name.toStdString();
}

// A book whose built-in categories carry other names still writes their
// history under the items of their kinds, and reads it back into them, in a
// book of the usual names as in the renamed book itself.
TEST(ContactXMLHistoryRoundTrip, RenamedCategoriesKeepTheirKinds)
{
    HistoryBook source(2024);
    const QStringList renamed = {u"お年賀"_qs, u"年賀メール"_qs, u"夏のご挨拶"_qs, u"夏メール"_qs, u"季節の便り"_qs, u"便りメール"_qs};
    // All six are renamed before the user's own category is added under a usual name; the other
    // way round, looking up that name could find either of two categories.
    for (int i = 0; i < kCategories.size(); ++i) {
        vp::ManagedObject *cat = KTCMHistoryDataManager::findCategoryWithName(kCategories[i], &source.context, false);
        ASSERT_TRUE(cat);
        cat->setValueForKey(renamed[i], u"name"_qs);
    }
    // A category of the user's own that took a usual name is none of the six kinds.
    ASSERT_TRUE(KTCMHistoryDataManager::createGreetingCategoryWithName(u"年賀状"_qs, &source.context));
    ContactXMLItem *a = source.add(u"石田"_qs);
    // Each category gets its mark in a year of its own, 2020 for the first to 2025 for the last,
    // so two swapped categories would show as a digit in the wrong place.
    for (int i = 0; i < kCategories.size(); ++i) {
        vp::ManagedObject *g = source.greeting(a, renamed[i], 2020 + i);
        ASSERT_TRUE(g) << renamed[i].toStdString();
        g->setValueForKey(1, u"sent"_qs);
        g->setValueForKey(u"メモ%1"_qs.arg(i), u"memo"_qs);
    }
    // Had this entry been taken for the New Year card, X-NYCardHistory would show a 2 in twelfth
    // place, where the expected digits have 0.
    source.greeting(a, u"年賀状"_qs, 2021)->setValueForKey(2, u"recieved"_qs);
    const QString text = source.write();
    // The status items in writing order: New Year card, New Year mail, summer card ...
    const QStringList statusItems = {u"X-NYCardHistory"_qs, u"X-History2"_qs, u"X-History1"_qs,
                                     u"X-History3"_qs,      u"X-History4"_qs, u"X-History5"_qs};
    // As with the status items, number 2 comes before number 1: New Year mail has 2 and the summer
    // card 1.
    const QStringList memoItems = {u"X-NYCardComment"_qs, u"X-Comment2"_qs, u"X-Comment1"_qs,
                                   u"X-Comment3"_qs,      u"X-Comment4"_qs, u"X-Comment5"_qs};
    for (int i = 0; i < 6; ++i) {
        QString digits(16, u'0');
        // The index is the distance from 2010, and 4 stands for sent once. For i = 3 it is 2023 -
        // 2010 = 13, giving "0000000000000400".
        digits[2020 + i - 2010] = u'4';
        EXPECT_EQ(itemText(text, statusItems[i]), digits + u"2009"_qs) << statusItems[i].toStdString();
        EXPECT_TRUE(itemText(text, memoItems[i]).contains(u"メモ%1\\c"_qs.arg(i))) << memoItems[i].toStdString();
    }

    HistoryBook usual(2024);
    // value(0) gives null for an empty list, so a failed import ends at the next check instead of
    // reading past the list.
    ContactXMLItem *b = usual.read(text).value(0);
    ASSERT_TRUE(b);
    // The renamed book reads its own file. That adds a second contact of the same name, and the
    // checks look at the new one, not at the one whose entries were set above.
    HistoryBook &same = source;
    ContactXMLItem *c = same.read(text).value(0);
    ASSERT_TRUE(c);
    for (int i = 0; i < 6; ++i) {
        vp::ManagedObject *g = usual.greeting(b, kCategories[i], 2020 + i, false);
        ASSERT_TRUE(g) << kCategories[i].toStdString();
        EXPECT_EQ(g->valueForKey(u"sent"_qs).toInt(), 1) << kCategories[i].toStdString();
        EXPECT_EQ(g->valueForKey(u"memo"_qs).toString(), u"メモ%1"_qs.arg(i));
        vp::ManagedObject *h = same.greeting(c, renamed[i], 2020 + i, false);
        ASSERT_TRUE(h) << renamed[i].toStdString();
        EXPECT_EQ(h->valueForKey(u"sent"_qs).toInt(), 1) << renamed[i].toStdString();
        EXPECT_EQ(h->valueForKey(u"memo"_qs).toString(), u"メモ%1"_qs.arg(i));
    }
    // The user's own "年賀状" gave nothing to the New Year card of 2021.
    EXPECT_EQ(usual.greeting(b, kCategories[0], 2021, false)->valueForKey(u"recieved"_qs).toInt(), 0);
    // The own category may have no entry for 2021 or one without a mark; both show that its mark
    // was not carried by the file.
    vp::ManagedObject *own = same.greeting(c, u"年賀状"_qs, 2021, false);
    EXPECT_TRUE(!own || own->valueForKey(u"recieved"_qs).toInt() == 0);
}

// The counterpart of the round trip into an empty book: one contact is enough to keep the file's
// base year, 2020, from replacing the book's 2026.
TEST(ContactXMLHistoryReader, ABookWithContactsKeepsItsYear)
{
    HistoryBook source(2020);
    source.greeting(source.add(u"石井"_qs), u"年賀状"_qs, 2019)->setValueForKey(1, u"sent"_qs);
    HistoryBook target(2026);
    target.add(u"先客"_qs);
    const QList<ContactXMLItem *> made = target.read(source.write());
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(target.nowYear(), 2026);
    // The file's marks still land on the file's years.
    EXPECT_EQ(target.greeting(made.first(), u"年賀状"_qs, 2019, false)->valueForKey(u"sent"_qs).toInt(), 1);
    EXPECT_EQ(target.contacts().first()->lastName(), u"先客"_qs);
}

// The reader makes only the entries the file carries, not an empty one per
// contact, category and year (the bulk of a large import's objects): those
// are made when the saved book is asked for them, and the carried marks stay.
TEST(ContactXMLHistoryReader, OnlyCarriedEntriesAreMadeAndTheBookMakesTheRestWhenAsked)
{
    // A contact without history, then one with a New Year card sent in 2019.
    QString text = documentWith({item(u"vrxBaseYear"_qs, u"2020"_qs), item(u"vrxHist4"_qs, u"出"_qs)});
    // Puts a whole contact without an extension in front of the one that carries the history.
    text.replace(u"<ContactXMLItem>"_qs,
                 u"<ContactXMLItem><PersonName><PersonNameItem><LastName>空白</LastName></PersonNameItem></PersonName>"
                 "</ContactXMLItem>\n<ContactXMLItem>"_qs);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"book.vrb29"_qs);
    {
        // The block ends the first book's life before the file is opened again, so the second book
        // can know just what was saved.
        KTCMAddressBook book;
        book.makeEmpty();
        book.setupAfterLoad();
        KTContactXML xml;
        xml.setManagedObjectContext(book.managedObjectContext());
        QList<ContactXMLItem *> made;
        QString message;
        ASSERT_TRUE(xml.importFromContactXML(text.toUtf8(), &made, &message)) << message.toStdString();
        ASSERT_EQ(made.size(), 2);
        EXPECT_EQ(made.at(0)->lastName(), u"空白"_qs);
        // Counted before saving and before makeGreetingItemsOfBook, so it shows what the reader
        // alone has made.
        EXPECT_EQ(made.at(0)->toMany(u"historyGreetingItems"_qs).size(), 0) << "a contact without history";
        EXPECT_GT(made.at(1)->toMany(u"historyGreetingItems"_qs).size(), 0) << "the carried year";
        vp::Error error;
        ASSERT_TRUE(book.save(KTCMAddressBook::SaveOperation::SaveAs, path, &error))
            << error.localizedDescription().toStdString();
    }
    KTCMAddressBook reopened;
    vp::Error error;
    ASSERT_TRUE(reopened.readFromFile(path, u"VarnoPellik 住所録"_qs, &error)) << error.localizedDescription().toStdString();
    reopened.setupAfterLoad();
    vp::ManagedObjectContext *context = reopened.managedObjectContext();
    const qsizetype categories = KTCMHistoryDataManager::greetingCategories(context).size();
    ASSERT_EQ(categories, 6);
    // Fills in the missing entries of all contacts at once; the checks below need it, since the
    // contact without history had none when saved.
    KTCMHistoryDataManager::makeGreetingItemsOfBook(context);
    vp::ManagedObject *nyCard = KTCMHistoryDataManager::findCategoryWithName(u"年賀状"_qs, context, false);
    int marks = 0;
    for (vp::ManagedObject *o : context->fetch(u"ContactXMLItem"_qs)) {
        // The pairs of category and year seen for this contact. A pair met twice means the filling
        // made an entry beside a carried one.
        QSet<QPair<vp::ManagedObject *, int>> entries;
        for (vp::ManagedObject *g : o->toMany(u"historyGreetingItems"_qs)) {
            const int year = g->valueForKey(u"year"_qs).toInt();
            EXPECT_FALSE(entries.contains({g->toOne(u"historyGreetingCategory"_qs), year})) << "one entry a year";
            entries.insert({g->toOne(u"historyGreetingCategory"_qs), year});
            // vrxHist4 with base year 2020 is the year 2019, as record 5 is the base year itself.
            if (g->toOne(u"historyGreetingCategory"_qs) == nyCard && year == 2019)
                marks += g->valueForKey(u"sent"_qs).toInt();
        }
        // Six categories times six shown years make at least 36 pairs; carried years outside the
        // shown ones would add to them.
        EXPECT_GE(entries.size(), categories * 6) << "every category and shown year once the book is open";
    }
    // The sum runs over both contacts, so 1 means the mark was kept, not doubled, and not given to
    // the contact without history.
    EXPECT_EQ(marks, 1);
}

TEST(ContactXMLHistoryReader, ItemsThatCannotBeReadAreSkipped)
{
    struct Case {
        const char *what;
        QStringList items;
    };
    // A readable memo item has 17 parts, the first year and sixteen entries, so this one is one
    // short.
    const QString sixteen = u"2009"_qs + u"\\m"_qs.repeated(15); // 16 parts
    // The digit 5 means sent 1 and received 1, so a status item read by mistake would show as a
    // sent mark. The lengths 19 and 21 lie on either side of the valid 20, sixteen digits and a
    // four-digit year.
    const QList<Case> cases = {
        {"status of 19 characters", {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-NYCardHistory"_qs, u"555555555555555" "2009"_qs)}},
        {"status of 21 characters", {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-NYCardHistory"_qs, u"55555555555555555" "2009"_qs)}},
        {"status from after the base year", {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-NYCardHistory"_qs, u"5555555555555555" "2030"_qs)}},
        {"memo of 16 parts", {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-NYCardComment"_qs, sixteen + u"x"_qs)}},
        {"unknown status number", {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-History9"_qs, u"5555555555555555" "2009"_qs)}},
        {"base year 0 of old files", {item(u"vrxBaseYear"_qs, u"0"_qs), item(u"vrxHist5"_qs, u"出"_qs)}},
    };
    for (const Case &c : cases) {
        // A new book for each case, so that no entry or year from one case can reach the next.
        HistoryBook b(2024);
        const QList<ContactXMLItem *> made = b.read(documentWith(c.items));
        // An unreadable item costs neither the import nor the contact, which still comes in with
        // its name.
        ASSERT_EQ(made.size(), 1) << c.what;
        EXPECT_EQ(made.first()->lastName(), u"北村"_qs) << c.what;
        EXPECT_EQ(b.nowYear(), 2024) << c.what;
        // Whether the contact got no entries or empty ones is left open; both count as skipped.
        for (vp::ManagedObject *g : made.first()->toMany(u"historyGreetingItems"_qs)) {
            EXPECT_EQ(g->valueForKey(u"sent"_qs).toInt(), 0) << c.what;
            EXPECT_TRUE(g->valueForKey(u"memo"_qs).toString().isEmpty()) << c.what;
        }
    }
}

TEST(ContactXMLHistoryReader, FormsOfEarlierEditions)
{
    {
        // Per-year records: base - 4 .. base + 1; sent marks, received marks, two memos.
        HistoryBook b(2024);
        // A blank mark is two spaces. Record 5 therefore has three sent marks, 出, blank and 喪, for
        // New Year, summer and other, then three received marks, 受, blank and 受. 出 and 受 give 1
        // and 喪 gives 2. Record n is the year base + n - 5, so record 5 is 2024.
        const QList<ContactXMLItem *> made = b.read(documentWith(
            {item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"vrxHist5"_qs, u"出  喪受  受メモ返事"_qs),
             item(u"vrxHist6"_qs, u"出"_qs)}));
        ASSERT_EQ(made.size(), 1);
        ContactXMLItem *c = made.first();
        vp::ManagedObject *ny = b.greeting(c, u"年賀状"_qs, 2024, false);
        ASSERT_TRUE(ny);
        EXPECT_EQ(ny->valueForKey(u"sent"_qs).toInt(), 1);
        EXPECT_EQ(ny->valueForKey(u"recieved"_qs).toInt(), 1);
        EXPECT_EQ(ny->valueForKey(u"memo"_qs).toString(), u"メモ"_qs);
        EXPECT_EQ(ny->valueForKey(u"memoRecieved"_qs).toString(), u"返事"_qs);
        vp::ManagedObject *other = b.greeting(c, u"その他"_qs, 2024, false);
        EXPECT_EQ(other->valueForKey(u"sent"_qs).toInt(), 2);
        EXPECT_EQ(b.greeting(c, u"暑中見舞"_qs, 2024, false)->valueForKey(u"recieved"_qs).toInt(), 0);
        // Record 6 is the year after the base. It stops after its first mark and is read all the
        // same.
        EXPECT_EQ(b.greeting(c, u"年賀状"_qs, 2025, false)->valueForKey(u"sent"_qs).toInt(), 1);
    }
    {
        // Per-category marks from base + 1 back, and the New Year memos, two lines a year.
        HistoryBook b(2024);
        // Each year has a sent and a received mark: four spaces are two blanks for 2025, 出受 is
        // 2024 and 喪喪 is 2023. The memo's lines pair up likewise: 来年 and an empty line for 2025,
        // 今年 and 届いた for 2024.
        const QList<ContactXMLItem *> made = b.read(documentWith(
            {item(u"vrxHistBaseYear"_qs, u"2024"_qs), item(u"vrxSummerCard"_qs, u"    出受喪喪"_qs),
             item(u"vrxMemo"_qs, u"来年\n\n今年\n届いた"_qs)}));
        ASSERT_EQ(made.size(), 1);
        ContactXMLItem *c = made.first();
        EXPECT_EQ(b.greeting(c, u"暑中見舞"_qs, 2025, false)->valueForKey(u"sent"_qs).toInt(), 0);
        EXPECT_EQ(b.greeting(c, u"暑中見舞"_qs, 2024, false)->valueForKey(u"sent"_qs).toInt(), 1);
        EXPECT_EQ(b.greeting(c, u"暑中見舞"_qs, 2024, false)->valueForKey(u"recieved"_qs).toInt(), 1);
        EXPECT_EQ(b.greeting(c, u"暑中見舞"_qs, 2023, false)->valueForKey(u"sent"_qs).toInt(), 2);
        EXPECT_EQ(b.greeting(c, u"年賀状"_qs, 2025, false)->valueForKey(u"memo"_qs).toString(), u"来年"_qs);
        EXPECT_EQ(b.greeting(c, u"年賀状"_qs, 2024, false)->valueForKey(u"memoRecieved"_qs).toString(), u"届いた"_qs);
    }
    {
        // Base 1990: only two years (1991 and 1990) are read of the six shown.
        HistoryBook b(1990);
        KTCMHistoryDataManager::greetingRoot(&b.context)->setValueForKey(6, u"numberOfYearsToShow"_qs);
        const QList<ContactXMLItem *> made =
            b.read(documentWith({item(u"vrxBaseYear"_qs, u"1990"_qs), item(u"vrxNewYearCard"_qs, u"出受出受出受出受"_qs)}));
        ASSERT_EQ(made.size(), 1);
        int marked = 0;
        for (vp::ManagedObject *g : made.first()->toMany(u"historyGreetingItems"_qs))
            marked += g->valueForKey(u"sent"_qs).toInt();
        // The item holds four pairs, each with one sent mark, so reading them all would give 4.
        EXPECT_EQ(marked, 2);
        EXPECT_EQ(b.greeting(made.first(), u"年賀状"_qs, 1991, false)->valueForKey(u"recieved"_qs).toInt(), 1);
    }
    // The full-width backslash of other editions separates memos too.
    {
        HistoryBook b(2024);
        // Sixteen separators in all: the fifteenth opens the entry of 2010 + 14 = 2024, and the
        // last opens the empty one of 2025. Within an entry ＼c parts the memo from the received
        // memo.
        const QString memo = u"2010"_qs + u"＼m"_qs.repeated(14) + u"＼mお歳暮＼c御礼＼m"_qs;
        const QList<ContactXMLItem *> made =
            b.read(documentWith({item(u"vrxBaseYear"_qs, u"2024"_qs), item(u"X-Comment1"_qs, memo)}));
        ASSERT_EQ(made.size(), 1);
        vp::ManagedObject *g = b.greeting(made.first(), u"暑中見舞"_qs, 2024, false);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->valueForKey(u"memo"_qs).toString(), u"お歳暮"_qs);
        EXPECT_EQ(g->valueForKey(u"memoRecieved"_qs).toString(), u"御礼"_qs);
    }
    // A mark that does not fit the asked kind has no number at all, which keeps it apart from a
    // blank, whose number is 0.
    EXPECT_EQ(KTContactXMLHistory::itemStrToNum(u"受"_qs, true), std::nullopt);
    EXPECT_EQ(KTContactXMLHistory::itemStrToNum(u"  "_qs, false), 0);
}

} // namespace
