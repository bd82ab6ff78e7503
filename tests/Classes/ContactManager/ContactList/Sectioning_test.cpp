// Sections of the contact list in every mode over generated books, checked
// against groupings written here; the syllabary vocabulary; organization
// items; the section settings per display mode.
#include "ListTestBook.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMDLSection.h"
#include "KTCMSectionFilter.h"
#include "KTCMSectioningUtil.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Store/SortDescriptor.h"
#include "KTCMContactSection.h"
#include "Classes/JapaneseText/KTTextConversion.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {
// The form in which the organization filter names an organization: trimmed,
// normalised, its company-type word in one written form.
QString listedOrganization(const ContactXMLItem *c)
{
    using C = KTTextConversion;
    // Trimming comes first, so a name made of spaces alone counts as no organization and gives an
    // empty string.
    const QString trimmed = C::ktTrimWhiteSpaces(c->organizationName());
    return trimmed.isEmpty() ? QString() : C::ktFilterItemCompanyTitleValue(C::ktFilterItemValue(trimmed));
}
} // namespace

namespace {

using Util = KTCMSectioningUtil;

// The usual order in these tests: surname reading, then first-name reading for equal surnames.
const QList<vp::SortDescriptor> kByReading = {
    vp::SortDescriptor(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare),
    vp::SortDescriptor(u"firstNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare)};

// The section title of a surname reading, worked out by hand: the first
// kana as plain large hiragana, a Latin letter as its capital, else "＃".
QString expectedReadingTitle(const QString &reading)
{
    // An empty reading has no first character to look at, so it must leave before the at(0) below.
    if (reading.isEmpty())
        return u"＃"_qs;
    char16_t c = reading.at(0).unicode();
    // Katakana from ァ to ヶ lie 0x60 above their hiragana: ガ, 0x30AC, becomes が, 0x304C. This has
    // to come before the tables, which hold hiragana only.
    if (c >= 0x30A1 && c <= 0x30F6)
        c = char16_t(c - 0x60);
    // The strings pair up by position: っ is at 5 in small and つ at 5 in large. In the longer pair,
    // ば at 15 and ぱ at 20 both find は, and ゔ at the end finds う. A character missing from one
    // string would shift all the pairs after it.
    const QString small = u"ぁぃぅぇぉっゃゅょゎ"_qs, large = u"あいうえおつやゆよわ"_qs;
    const QString voiced = u"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽゔ"_qs;
    const QString plain = u"かきくけこさしすせそたちつてとはひふへほはひふへほう"_qs;
    if (small.contains(QChar(c)))
        c = large.at(small.indexOf(QChar(c))).unicode();
    if (voiced.contains(QChar(c)))
        c = plain.at(voiced.indexOf(QChar(c))).unicode();
    // Lower-case ASCII letters lie 32 above their capitals. Full-width letters and half-width kana
    // are not converted here; the rows in SectionRows cover those.
    if (c >= u'a' && c <= u'z')
        c = char16_t(c - 32);
    if (Util::syllabaryCharacters().contains(QChar(c)))
        return QString(QChar(c));
    return u"＃"_qs;
}

// Checks a sectioned tree against the expected title of every contact:
// each contact once, in the section of its title; sections in the given
// order of titles, numbered 1, 2, 3 ...; members sorted.
void expectSections(const KTCMListNode &root, const std::vector<ContactXMLItem *> &contacts,
                    const std::function<QString(ContactXMLItem *)> &title, const QStringList &titleOrder,
                    const QList<vp::SortDescriptor> &sort)
{
    // The hash groups the contacts but keeps no order of titles, so the expected order is taken
    // from titleOrder, leaving out titles that no contact has.
    QHash<QString, QList<ContactXMLItem *>> expected;
    for (ContactXMLItem *c : contacts)
        expected[title(c)] << c;
    QStringList expectedTitles;
    for (const QString &t : titleOrder) {
        if (expected.contains(t))
            expectedTitles << t;
    }
    // A title that titleOrder does not know would drop out of the expected list unnoticed; the two
    // counts then differ. As in any gtest helper, a failed assertion returns from this function
    // only, and the calling test goes on.
    ASSERT_EQ(expectedTitles.size(), expected.size()) << "a title outside the expected order";
    QStringList titles;
    qint64 priority = 1;
    for (const auto &section : root.children) {
        ASSERT_EQ(section->kind, KTCMListNode::Section);
        titles << section->name;
        EXPECT_EQ(section->priority, priority++);
        QList<vp::ManagedObject *> members;
        for (const auto &n : section->children) {
            ASSERT_EQ(n->kind, KTCMListNode::Contact);
            members << n->contact;
            // A build also records the section on the contact itself, and that record has to agree
            // with the place in the tree.
            EXPECT_EQ(KTCMContactSection::section(n->contact).value(u"name"_qs).toString(), section->name);
        }
        QList<vp::ManagedObject *> want;
        for (ContactXMLItem *c : expected.value(section->name))
            want << c;
        // The expected members start in the order of the contacts and go through vp::sortObjects.
        // Comparing whole lists shows a missing, doubled or misplaced contact alike.
        vp::sortObjects(want, sort);
        EXPECT_EQ(members, want) << section->name.toStdString();
    }
    // The loop sees only the sections that exist, so a section left out altogether shows up here.
    EXPECT_EQ(titles, expectedTitles);
}

// The characters of the syllabary, then ＃ for readings that fit none of them.
QStringList readingTitleOrder()
{
    QStringList order;
    for (QChar c : Util::syllabaryCharacters())
        order << QString(c);
    order << u"＃"_qs;
    return order;
}

TEST(Syllabary, IndexLettersAndRowTitles)
{
    // Voiced and half-width kana fall to the letter of their row, so ぎ and the half-width ｶ both
    // give か. Latin letters share letters too: b gives A and z gives V. ヴ gives ＃ here, whereas a
    // contact read ゔ is listed under あ in SectionRows, because its section is titled う.
    const QList<QPair<QString, QString>> letters = {
        {u"ぎ"_qs, u"か"_qs}, {u"\uFF76"_qs, u"か"_qs}, {u"b"_qs, u"A"_qs}, {u"ｂ"_qs, u"A"_qs}, {u"z"_qs, u"V"_qs},
        {u"ヴ"_qs, u"＃"_qs}, {u"ー"_qs, u"＃"_qs},    {u"1"_qs, u"＃"_qs}, {u"漢"_qs, u"＃"_qs}, {u"ン"_qs, u"わ"_qs},
        {u""_qs, u"＃"_qs}};
    for (const auto &[text, letter] : letters)
        EXPECT_EQ(Util::indexLetterForString(text), letter) << text.toStdString();
    // Row titles are stricter than index letters: the half-width ｶ has the letter か but the row
    // その他, as do the small ぁ and ヴ. Empty text has a title of its own, 未設定, apart from その他.
    const QList<QPair<QString, QString>> rows = {{u"ヴ"_qs, u"その他"_qs}, {u"ぁ"_qs, u"その他"_qs},
                                                 {u""_qs, u"未設定"_qs},    {u"ギ"_qs, u"か行"_qs},
                                                 {u"ん"_qs, u"わ行"_qs},    {u"\uFF76"_qs, u"その他"_qs}};
    for (const auto &[text, title] : rows)
        EXPECT_EQ(Util::syllabaryIdentifierForString(text), title) << text.toStdString();
    // Empty text has no place in the syllabary, which NotFound tells apart from position 0.
    EXPECT_EQ(Util::syllabaryIndexForString(u""_qs), Util::NotFound);
    EXPECT_EQ(Util::indexBarItemCharsArray().size(), 18);
    EXPECT_EQ(Util::syllabaryCharacters().size(), 74);
}

TEST(Syllabary, PresetItems)
{
    const QStringList items = KTCMSectionFilter::syllabaryPresetItemNames(u"JapaneseSyllabary"_qs);
    // The sum is すべて, 48 kana at 1 to 48, 26 places from A at 49 to 74, and その他 at 75, which makes
    // 76. The 74 in the middle match the size of syllabaryCharacters.
    ASSERT_EQ(items.size(), 76);
    EXPECT_EQ(items.first(), u"すべて"_qs);
    EXPECT_EQ(items[1], u"あ"_qs);
    EXPECT_EQ(items[48], u"ん"_qs);
    EXPECT_EQ(items[49], u"A"_qs);
    EXPECT_EQ(items.last(), u"その他"_qs);
    // An unknown preset name still gives the one item すべて, not an empty list.
    EXPECT_EQ(KTCMSectionFilter::syllabaryPresetItemNames(u"Other"_qs), QStringList {u"すべて"_qs});
}

TEST(Identifiers, ModesAndTitles)
{
    // Mode 6 builds no sections and so has an empty identifier. In the other direction, an
    // identifier that belongs to no mode gives NotFound.
    EXPECT_EQ(Util::sectionIdentifierForMode(0), u"lastNamePronunciationSectionIdentifier"_qs);
    EXPECT_EQ(Util::sectionIdentifierForMode(5), u"lastUpdateSectionIdentifier"_qs);
    EXPECT_TRUE(Util::sectionIdentifierForMode(6).isEmpty());
    EXPECT_EQ(Util::sectionModeForIdentifier(u"districtSectionIdentifier"_qs), 3);
    EXPECT_EQ(Util::sectionModeForIdentifier(u"createDateSectionIdentifier"_qs), Util::NotFound);
    ListTestBook book;
    ContactXMLItem *c = book.add({{u"lastNamePronunciation"_qs, u"ガトウ"_qs}});
    EXPECT_EQ(Util::sectionStringForIdentifier(u"lastNamePronunciationSectionIdentifier"_qs, c), u"か"_qs);
    // The result is null, not merely empty, for an identifier that has no section text.
    EXPECT_TRUE(Util::sectionStringForIdentifier(u"createDateSectionIdentifier"_qs, c).isNull());
}

TEST(Sections, ReadingSectionsOfThreeContacts)
{
    ListTestBook book;
    // The contacts go in as い, blank, あ, so the expected order cannot come from the order of
    // adding. No mode is set: a new manager starts in mode 0, by surname reading.
    book.add({{u"lastNamePronunciation"_qs, u"イトウ"_qs}});
    book.add({{u"firstName"_qs, u"某"_qs}, {u"lastNamePronunciation"_qs, u""_qs}});
    book.add({{u"lastNamePronunciation"_qs, u"アオキ"_qs}});
    KTCMContactListSectionManager manager(book.context.get());
    const auto root = manager.contentsUsingPredicateInContacts(book.contacts(), kByReading, false);
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0]->name, u"あ"_qs);
    EXPECT_EQ(root->children[1]->name, u"い"_qs);
    EXPECT_EQ(root->children[2]->name, u"＃"_qs);
    EXPECT_EQ(root->children[0]->index, u"あ"_qs);
    // The title and the index letter are separate values: い is a section of its own but stands
    // under あ, the letter of its row.
    EXPECT_EQ(root->children[1]->index, u"あ"_qs);
    EXPECT_EQ(root->children[2]->index, u"＃"_qs);
}

TEST(Sections, OrganizationSectionsByReadingThenBlank)
{
    ListTestBook book;
    // カキ is added before アオ, so the sections have to be sorted by reading. The title is the
    // reading as stored, a space and the name; the contact without an organization goes last.
    book.add({{u"organizationName"_qs, u"柿商事"_qs}, {u"organizationNamePronunciation"_qs, u"カキ"_qs}});
    book.add({{u"organizationName"_qs, u"青物店"_qs}, {u"organizationNamePronunciation"_qs, u"アオ"_qs}});
    book.add({{u"lastName"_qs, u"個人"_qs}});
    KTCMContactListSectionManager manager(book.context.get());
    manager.setSectionMode(1);
    const auto root = manager.contentsUsingPredicateInContacts(book.contacts(), kByReading, false);
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0]->name, u"アオ 青物店"_qs);
    EXPECT_EQ(root->children[1]->name, u"カキ 柿商事"_qs);
    EXPECT_EQ(root->children[2]->name, u"未設定"_qs);
}

TEST(Sections, CompanyWordsAreStrippedWhenOrganizing)
{
    ListTestBook book;
    // Read in full, カブシキガイシャアルファ would go under か. The expected section あ shows that the company
    // word is dropped before filing.
    book.add({{u"organizationName"_qs, u"株式会社アルファ"_qs},
              {u"organizationNamePronunciation"_qs, u"カブシキガイシャアルファ"_qs}});
    KTCMContactListSectionManager manager(book.context.get());
    const auto root = manager.contentsUsingPredicateInContacts(book.contacts(), kByReading, true);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->name, u"あ"_qs);
    ASSERT_EQ(root->children[0]->children.size(), 1u);
    EXPECT_EQ(root->children[0]->children[0]->kind, KTCMListNode::Organization);
}

TEST(Sections, EveryModeOverAGeneratedBook)
{
    ListTestBook book(600, 7);
    const auto contacts = book.contacts();
    KTCMContactListSectionManager manager(book.context.get());
    manager.setSectionMode(0);

    // The expected titles come from the helper above, not from the manager, so the two have to
    // agree independently.
    expectSections(*manager.contentsUsingPredicateInContacts(contacts, kByReading, false), contacts,
                   [](ContactXMLItem *c) { return expectedReadingTitle(c->lastNamePronunciation()); },
                   readingTitleOrder(), kByReading);

    // Organization names: one section per name, the blank section last.
    manager.setSectionMode(1);
    const auto orgs = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    QHash<QString, int> perName;
    int blank = 0;
    for (ContactXMLItem *c : contacts) {
        if (listedOrganization(c).isEmpty())
            ++blank;
        else
            ++perName[listedOrganization(c)];
    }
    // The book needs several organizations as well as contacts without one; otherwise the count
    // below, with its one extra section for the blanks, would prove little.
    ASSERT_GT(perName.size(), 1);
    ASSERT_GT(blank, 0);
    ASSERT_EQ(orgs->children.size(), size_t(perName.size() + 1));
    EXPECT_EQ(orgs->children.back()->name, u"未設定"_qs);
    EXPECT_EQ(int(orgs->children.back()->children.size()), blank);
    int lastLetter = -1;
    // Writing i + 1 < size leaves out the blank section at the end and, unlike size() - 1, does
    // not wrap round for an empty unsigned size.
    for (size_t i = 0; i + 1 < orgs->children.size(); ++i) {
        const auto &s = orgs->children[i];
        // Takes the text after the last space: "アオ 青物店" gives 青物店. A title without a space is
        // returned whole. An organization name that itself held a space would be cut here.
        const QString name = s->name.section(u' ', -1);
        EXPECT_EQ(int(s->children.size()), perName.value(name)) << s->name.toStdString();
        for (const auto &m : s->children)
            EXPECT_EQ(listedOrganization(m->contact), name);
        const int letter = Util::indexLetterPosition(s->index);
        // Several organizations may share a letter, so the position may stay the same but not go
        // back. The start of -1 lets the first section have position 0.
        EXPECT_GE(letter, lastLetter);
        lastLetter = letter;
    }

    // Prefectures: each section name begins the address of its members.
    manager.setSectionMode(2);
    const auto prefs = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    // Summing the section sizes shows that no contact is lost, including those in その他, whose
    // addresses are not checked below.
    size_t counted = 0;
    for (const auto &s : prefs->children) {
        counted += s->children.size();
        for (const auto &m : s->children) {
            // Trimming makes an address of nothing but spaces count as empty, which the 未設定
            // section requires.
            const QString a = m->contact->printLocation().addressLine1().trimmed();
            if (s->name == u"未設定"_qs) {
                EXPECT_TRUE(a.isEmpty());
            } else if (s->name != u"その他"_qs) {
                EXPECT_TRUE(a.startsWith(s->name)) << a.toStdString();
            }
        }
    }
    EXPECT_EQ(counted, contacts.size());
    EXPECT_GT(prefs->children.size(), 3u);

    // Districts: every member's address begins with a prefecture of its district.
    const QHash<QString, QStringList> districtPrefectures = {
        {u"関東"_qs, {u"茨城県"_qs, u"栃木県"_qs, u"群馬県"_qs, u"埼玉県"_qs, u"千葉県"_qs, u"東京都"_qs, u"神奈川県"_qs}},
        {u"近畿"_qs, {u"三重県"_qs, u"滋賀県"_qs, u"京都府"_qs, u"大阪府"_qs, u"兵庫県"_qs, u"奈良県"_qs, u"和歌山県"_qs}},
        {u"北海道"_qs, {u"北海道"_qs}}};
    // The table names three districts only. The members of every section are counted before an
    // unlisted one is skipped, so the total still covers the whole book.
    manager.setSectionMode(3);
    const auto districts = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    size_t inDistricts = 0;
    for (const auto &s : districts->children) {
        inDistricts += s->children.size();
        if (!districtPrefectures.contains(s->name))
            continue;
        for (const auto &m : s->children) {
            const QString a = m->contact->printLocation().addressLine1();
            const QStringList &prefs = districtPrefectures[s->name];
            EXPECT_TRUE(std::any_of(prefs.begin(), prefs.end(), [&](const QString &p) { return a.startsWith(p); }))
                << s->name.toStdString() << " " << a.toStdString();
        }
    }
    EXPECT_EQ(inDistricts, contacts.size());

    // Creation dates, seen from a fixed day: earlier years by year.
    vp::Clock::setFixed(QDateTime(QDate(2030, 1, 1), QTime(12, 0)));
    manager.setSectionMode(4);
    // The year is read in Japanese time, so a contact created at 20:00 UTC on 31 December 2023
    // belongs to 2024年: in Tokyo it is then 05:00 on 1 January.
    const auto dates = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    for (const auto &s : dates->children)
        for (const auto &m : s->children)
            EXPECT_EQ(s->name, QStringLiteral("%1年").arg(m->contact->dateOfCreation().toTimeZone(
                                   QTimeZone(QByteArrayLiteral("Asia/Tokyo"))).date().year()));
    // The clock now stands at the very moment the first contact was created, so at least that
    // contact belongs to 今日, and that section has to lead.
    vp::Clock::setFixed(contacts.front()->dateOfCreation());
    const auto today = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    ASSERT_FALSE(today->children.empty());
    EXPECT_EQ(today->children.front()->name, u"今日"_qs);
    // Last updates: a contact stamped a day before the fixed day is "昨日".
    contacts[1]->setLastUpdate(contacts.front()->dateOfCreation().addDays(-1));
    manager.setSectionMode(5);
    // Only the changed contact is passed in, so a single section must come out, whatever dates the
    // others carry.
    const auto updates = manager.contentsUsingPredicateInContacts({contacts[1]}, kByReading, false);
    ASSERT_EQ(updates->children.size(), 1u);
    EXPECT_EQ(updates->children.front()->name, u"昨日"_qs);
    // The clock is shared by the whole program; the fixed day is given up once the date checks are
    // done.
    vp::Clock::setSource({});

    // No sections: every contact at the top, sorted, with no section.
    manager.setSectionMode(6);
    const auto flat = manager.contentsUsingPredicateInContacts(contacts, kByReading, false);
    ASSERT_EQ(flat->children.size(), contacts.size());
    QList<vp::ManagedObject *> want(contacts.begin(), contacts.end());
    vp::sortObjects(want, kByReading);
    // The builds before this one stored sections on these same contacts, so an empty section here
    // shows that the flat build clears what it finds.
    for (size_t i = 0; i < flat->children.size(); ++i) {
        EXPECT_EQ(flat->children[i]->contact, want[qsizetype(i)]);
        EXPECT_TRUE(KTCMContactSection::section(flat->children[i]->contact).isEmpty());
    }
}

TEST(Sections, OrganizedContentsGroupEveryMemberOnce)
{
    ListTestBook book(400, 3);
    const auto contacts = book.contacts();
    for (qint64 mode : {0, 1, 6}) {
        KTCMContactListSectionManager manager(book.context.get());
        manager.setSectionMode(mode);
        const auto root = manager.contentsUsingPredicateInContacts(contacts, kByReading, true);
        std::vector<ContactXMLItem *> all;
        root->collectContacts(all);
        // The size alone would miss one contact lost and another doubled; the set of distinct
        // pointers must have the same size as well.
        EXPECT_EQ(all.size(), contacts.size()) << mode;
        EXPECT_EQ(QSet<ContactXMLItem *>(all.begin(), all.end()).size(), qsizetype(contacts.size()));
        // Members of an organization item share its organization name.
        std::function<void(const KTCMListNode &)> check = [&](const KTCMListNode &n) {
            // Sections are entered again, because organization items stand inside them in modes 0
            // and 1 but at the top in mode 6. A contact outside any item must have no
            // organization. The lambda is held in a std::function so that it can call itself.
            for (const auto &c : n.children) {
                if (c->kind == KTCMListNode::Organization) {
                    for (const auto &m : c->children)
                        EXPECT_EQ(listedOrganization(m->contact), c->name);
                } else if (c->kind == KTCMListNode::Section) {
                    check(*c);
                } else {
                    EXPECT_TRUE(listedOrganization(c->contact).isEmpty());
                }
            }
        };
        check(*root);
    }
}

TEST(OrganizationItems, SharedValuesOfMembers)
{
    ListTestBook book;
    // The status is set after adding, so that an invalid value really removes it. Leaving the key
    // out is another case: in SectionRows, 七 is added without a status and its item shows 1.
    auto member = [&](const QVariant &status, qint64 order) {
        QVariantMap v {{u"organizationName"_qs, u"組合"_qs}, {u"varnoModeCustomIndex"_qs, order}};
        ContactXMLItem *c = book.add(v);
        c->setValueForKey(status, u"printStatus"_qs); // an invalid value: no status stored
        return c;
    };
    std::vector<ContactXMLItem *> a {member(1, 7), member(1, 3), member(1, 3)};
    EXPECT_EQ(Util::printStatusValueForKey(u"printStatus"_qs, a), 1);
    // The custom indexes 7, 3 and 3 give the least of them, 3, whereas a status is shared only if
    // all the members agree.
    EXPECT_EQ(Util::customIndexValueForKey(u"varnoModeCustomIndex"_qs, a), 3);
    // Statuses 1 and 3 disagree and give 0. A member with no status disagrees with 1 in the same
    // way, and a group with no members gives 0 too.
    EXPECT_EQ(Util::printStatusValueForKey(u"printStatus"_qs, {member(1, 0), member(3, 0)}), 0);
    EXPECT_EQ(Util::printStatusValueForKey(u"printStatus"_qs, {member(1, 0), member({}, 0)}), 0);
    EXPECT_EQ(Util::printStatusValueForKey(u"printStatus"_qs, {}), 0);
}

TEST(SectionManager, EachDisplayModeKeepsItsOwnSetting)
{
    ListTestBook book;
    book.recordUndo();
    // Going through the four display modes makes their setting objects. The group is closed around
    // that, so anything registered for undo would make canUndo true below.
    book.undo.beginUndoGrouping();
    KTCMContactListSectionManager manager(book.context.get());
    for (quint32 m = 0; m < 4; ++m) {
        manager.setDisplayMode(m);
        EXPECT_EQ(manager.sectionMode(), 0);
        EXPECT_FALSE(manager.organizesByOrganization());
    }
    book.undo.endUndoGrouping();
    EXPECT_FALSE(book.undo.canUndo()) << "making the setting objects is not undoable";
    // Mode 2 gets values unlike the starting ones, then mode 0 is looked at and mode 2 again: a
    // setting shared between the modes would show up at one of these steps.
    manager.setDisplayMode(2);
    manager.setSectionMode(3);
    manager.setOrganizesByOrganization(true);
    EXPECT_TRUE(manager.isEventMode());
    EXPECT_FALSE(manager.needIndexView());
    manager.setDisplayMode(0);
    EXPECT_EQ(manager.sectionMode(), 0);
    EXPECT_FALSE(manager.organizesByOrganization());
    EXPECT_TRUE(manager.needIndexView());
    EXPECT_FALSE(manager.isEventMode());
    manager.setDisplayMode(2);
    EXPECT_EQ(manager.sectionMode(), 3);
    EXPECT_TRUE(manager.organizesByOrganization());
    EXPECT_EQ(KTCMContactListSectionManager::displayModeForViewType(5), 3u);

    // A manager without a context has nowhere to keep a setting: setting a mode is accepted
    // without effect, and reading it gives 0.
    KTCMContactListSectionManager detached;
    EXPECT_EQ(detached.sectionMode(), 0);
    detached.setSectionMode(2);
    EXPECT_EQ(detached.sectionMode(), 0);
}

TEST(SectionKinds, FactoryAndResort)
{
    // A mode number that no section kind serves gives a null pointer, which a caller has to
    // expect.
    EXPECT_EQ(KTCMDLSectionFactory::sectionWithMode(7, false), nullptr);
    ListTestBook book(200, 5);
    const auto contacts = book.contacts();
    auto kind = KTCMDLSectionFactory::sectionWithMode(0, false);
    auto root = kind->contentsUsingPredicateInContacts(contacts, kByReading);
    QStringList before;
    for (const auto &s : root->children)
        before << s->name;
    const QList<vp::SortDescriptor> byFirst {vp::SortDescriptor(u"firstNamePronunciation"_qs, false,
                                                                 vp::SortComparison::LocalizedCompare)};
    // Sorts the existing tree in place with a new order. Only the members may move; the sections
    // stay as the build arranged them, which the two lists of names confirm.
    kind->sortContents(*root, byFirst);
    QStringList after;
    for (const auto &s : root->children) {
        after << s->name;
        QList<vp::ManagedObject *> members, want;
        for (const auto &m : s->children)
            members << m->contact;
        // The expected list is the members as they now stand, sorted once more; if that changes
        // nothing, they were already in order.
        want = members;
        vp::sortObjects(want, byFirst);
        EXPECT_EQ(members, want);
    }
    EXPECT_EQ(before, after);
}

} // namespace
