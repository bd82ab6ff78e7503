// The rows a section build makes of a small book with the cases that are easy
// to get wrong: blank, katakana, hiragana, Latin and full-width readings,
// one organization in several contacts with different readings, contacts
// without an organization, equal readings, numbers among the sort keys and
// reversed orders. Each row of the table is a section mode, the
// organization flag and a sort order, with every row of the tree written out
// (sections with their header, index letter and number, organization items
// with their reading and shared values, contacts by name), in order.
#include "ListTestBook.h"

#include "KTCMContactListSectionManager.h"
#include "KTCMContactSection.h"
#include "KTCMContentsSteps.h"
#include "KTCMDLSection.h"
#include "KTCMSectioningUtil.h"

#include "Platform/Store/SortDescriptor.h"

#include <gtest/gtest.h>

namespace {

using D = vp::SortDescriptor;

// The book: the first name tells the contacts apart in the rows.
void fillBook(ListTestBook &book)
{
    // A null pointer or a negative number leaves the key out, while "" stores an empty string. 三
    // and 四 differ in just this: 三 has no surname reading and 四 an empty one. Both land in the ＃
    // section, but 三 comes first in ascending order.
    const auto add = [&](const char *first, const char *reading, const char *firstReading, const char *org,
                         const char *orgReading, qint64 status, qint64 order) {
        QVariantMap v {{u"lastName"_qs, u"姓"_qs}, {u"firstName"_qs, QString::fromUtf8(first)}};
        if (reading)
            v.insert(u"lastNamePronunciation"_qs, QString::fromUtf8(reading));
        if (firstReading)
            v.insert(u"firstNamePronunciation"_qs, QString::fromUtf8(firstReading));
        if (org)
            v.insert(u"organizationName"_qs, QString::fromUtf8(org));
        if (orgReading)
            v.insert(u"organizationNamePronunciation"_qs, QString::fromUtf8(orgReading));
        if (status >= 0)
            v.insert(u"printStatus"_qs, status);
        if (order >= 0)
            v.insert(u"varnoModeCustomIndex"_qs, order);
        book.add(v);
    };
    // 一, 二 and 三 share one organization but give its reading with the company word, without it and
    // not at all. The rows expect a single item read アルファ, with the shared status 1 and custom
    // index 0, as 三 has no index of its own to set beside 5 and 2.
    add("一", "やまだ", "はじめ", "株式会社アルファ", "かぶしきがいしゃあるふぁ", 1, 5);
    add("二", "ヤマダ", "じろう", "株式会社アルファ", "アルファ", 1, 2);
    add("三", nullptr, "さぶろう", "株式会社アルファ", nullptr, 1, -1);
    add("四", "", "しろう", nullptr, nullptr, 2, 9);
    // 五 and 六 write the same surname reading in plain lower case and in full-width letters, and
    // both belong in section S. Their organization is listed with its letters in normal width, as
    // Beta商会, and its reading べーた puts the item in section へ.
    add("五", "smith", "ごろう", "Ｂｅｔａ商会", "べーた", 0, 1);
    add("六", "Ｓｍｉｔｈ", nullptr, "Ｂｅｔａ商会", "ベータ", 2, 3);
    // No status and no custom index are given here. The rows nevertheless show 1 and 0 for the
    // organization item, and the order by status places 七 among the contacts of status 1.
    add("七", "がっこう", "なな", "学校法人がっこう", "がっこう", -1, -1);
    // The small ぁ counts as あ, so this contact shares a section with 十二.
    add("八", "ぁいざわ", "はち", nullptr, nullptr, 3, -1);
    // A reading that starts with a digit goes to ＃. The empty organization name counts as none:
    // with organizing on, 九 stands directly in its section, with no item around it.
    add("九", "1ばん", "きゅう", "", "", 0, 0);
    add("十", "やまだ", "じゅう", "ヤマダ電気", "やまだでんき", 1, 4);
    // The voiced ゔ is filed under う. In the ヤマダ電気 item the members' statuses 1 and 2 disagree,
    // which gives 0, and the custom indexes 4 and 8 give the lower one, 4.
    add("十一", "ゔぃんせんと", "じゅういち", "ヤマダ電気", "ヤマダデンキ", 2, 8);
    // Half-width kana are widened before filing: the reading goes to あ and the organization is
    // listed as アルファ.
    add("十二", "ｱｲｻﾞﾜ", "じゅうに", "ｱﾙﾌｧ", "ｱﾙﾌｧ", 0, -1);
}

// Writes the tree as text, one line for each node, with its children directly below it and two
// spaces deeper. The root itself gets no line, so in a mode without sections the contacts or
// organization items start at the left edge.
QString dump(const KTCMListNode &node, int depth = 0)
{
    QString out;
    for (const auto &c : node.children) {
        out += QString(depth * 2, u' ');
        switch (c->kind) {
        case KTCMListNode::Section:
            // The two strings go in through one arg call, so a "%" sequence inside a name is not
            // taken for the place of the index letter.
            out += u"S %1 [%2] %3"_qs.arg(c->name, c->index).arg(c->priority);
            break;
        case KTCMListNode::Organization:
            // The last number is the first custom index, with NotFound written as -1 so that a
            // missing index would be plain in a failed comparison.
            out += u"O %1 (%2) %3 %4"_qs.arg(c->name, c->organizationNamePronunciation)
                       .arg(c->printStatus)
                       .arg(c->customIndexes[0] == KTCMSectioningUtil::NotFound ? -1 : c->customIndexes[0]);
            break;
        default:
            out += u"C "_qs + c->contact->firstName();
            break;
        }
        out += u'\n';
        out += dump(*c, depth + 1);
    }
    return out;
}

// One build to check: the section mode, whether contacts are gathered under organization items,
// the sort order, and the text dump must return for it, down to spaces and line ends.
struct Case {
    qint64 mode;
    bool organizes;
    QList<D> sort;
    const char *rows;
};

// The surname comparison tells hiragana from katakana. In section や this gives 十, 一, 二: the first
// two share やまだ and are parted by じゅう before はじめ, while ヤマダ follows them although じろう would come
// before はじめ.
const QList<D> kAscending {D(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare),
                           D(u"firstNamePronunciation"_qs, true)};
// Without sections or organizing, this gives the exact reverse of the ascending rows. With
// sections, only the rows inside them turn round: あ still comes first and ＃ last.
const QList<D> kDescending {D(u"lastNamePronunciation"_qs, false, vp::SortComparison::LocalizedCompare),
                            D(u"firstNamePronunciation"_qs, false)};
// The highest status comes first, then the lowest custom index, and the reading settles ties. A
// contact without an index sorts like one with 0: among those of status 0, 九 with index 0 and 十二
// with none both precede 五 with index 1.
const QList<D> kByStatus {D(u"printStatus"_qs, false), D(u"varnoModeCustomIndex"_qs, true),
                          D(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCaseInsensitiveCompare)};

// Three modes, two flags and three orders make eighteen cases. With organizing on, a contact is
// filed by the reading of its organization: 五 moves from S to へ. Under the two reading orders the
// members of an item follow the first-name reading, so 十 (じゅう) precedes 十一 (じゅういち), although ゔ
// precedes や in the flat list. アルファ and 株式会社アルファ have equal item readings and keep their order
// even when the sort is reversed.
const Case kCases[] = {
    {0, false, kAscending,
     "S あ [あ] 1\n"
     "  C 八\n"
     "  C 十二\n"
     "S う [あ] 2\n"
     "  C 十一\n"
     "S か [か] 3\n"
     "  C 七\n"
     "S や [や] 4\n"
     "  C 十\n"
     "  C 一\n"
     "  C 二\n"
     "S S [S] 5\n"
     "  C 五\n"
     "  C 六\n"
     "S ＃ [＃] 6\n"
     "  C 三\n"
     "  C 四\n"
     "  C 九\n"},
    {0, false, kDescending,
     "S あ [あ] 1\n"
     "  C 十二\n"
     "  C 八\n"
     "S う [あ] 2\n"
     "  C 十一\n"
     "S か [か] 3\n"
     "  C 七\n"
     "S や [や] 4\n"
     "  C 二\n"
     "  C 一\n"
     "  C 十\n"
     "S S [S] 5\n"
     "  C 六\n"
     "  C 五\n"
     "S ＃ [＃] 6\n"
     "  C 九\n"
     "  C 四\n"
     "  C 三\n"},
    {0, false, kByStatus,
     "S あ [あ] 1\n"
     "  C 八\n"
     "  C 十二\n"
     "S う [あ] 2\n"
     "  C 十一\n"
     "S か [か] 3\n"
     "  C 七\n"
     "S や [や] 4\n"
     "  C 二\n"
     "  C 十\n"
     "  C 一\n"
     "S S [S] 5\n"
     "  C 六\n"
     "  C 五\n"
     "S ＃ [＃] 6\n"
     "  C 四\n"
     "  C 三\n"
     "  C 九\n"},
    {0, true, kAscending,
     "S あ [あ] 1\n"
     "  C 八\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 三\n"
     "    C 二\n"
     "    C 一\n"
     "S か [か] 2\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S へ [は] 3\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 六\n"
     "    C 五\n"
     "S や [や] 4\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十\n"
     "    C 十一\n"
     "S ＃ [＃] 5\n"
     "  C 四\n"
     "  C 九\n"},
    {0, true, kDescending,
     "S あ [あ] 1\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 一\n"
     "    C 二\n"
     "    C 三\n"
     "  C 八\n"
     "S か [か] 2\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S へ [は] 3\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 五\n"
     "    C 六\n"
     "S や [や] 4\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十一\n"
     "    C 十\n"
     "S ＃ [＃] 5\n"
     "  C 九\n"
     "  C 四\n"},
    {0, true, kByStatus,
     "S あ [あ] 1\n"
     "  C 八\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 三\n"
     "    C 二\n"
     "    C 一\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "S か [か] 2\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S へ [は] 3\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 六\n"
     "    C 五\n"
     "S や [や] 4\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十一\n"
     "    C 十\n"
     "S ＃ [＃] 5\n"
     "  C 四\n"
     "  C 九\n"},
    {1, false, kAscending,
     "S アルファ アルファ [あ] 1\n"
     "  C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  C 三\n"
     "  C 一\n"
     "  C 二\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  C 五\n"
     "  C 六\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  C 十一\n"
     "  C 十\n"
     "S 未設定 [＃] 6\n"
     "  C 四\n"
     "  C 九\n"
     "  C 八\n"},
    {1, false, kDescending,
     "S アルファ アルファ [あ] 1\n"
     "  C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  C 二\n"
     "  C 一\n"
     "  C 三\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  C 六\n"
     "  C 五\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  C 十\n"
     "  C 十一\n"
     "S 未設定 [＃] 6\n"
     "  C 八\n"
     "  C 九\n"
     "  C 四\n"},
    {1, false, kByStatus,
     "S アルファ アルファ [あ] 1\n"
     "  C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  C 三\n"
     "  C 二\n"
     "  C 一\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  C 六\n"
     "  C 五\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  C 十一\n"
     "  C 十\n"
     "S 未設定 [＃] 6\n"
     "  C 八\n"
     "  C 四\n"
     "  C 九\n"},
    {1, true, kAscending,
     "S アルファ アルファ [あ] 1\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 三\n"
     "    C 二\n"
     "    C 一\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 六\n"
     "    C 五\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十\n"
     "    C 十一\n"
     "S 未設定 [＃] 6\n"
     "  C 四\n"
     "  C 九\n"
     "  C 八\n"},
    {1, true, kDescending,
     "S アルファ アルファ [あ] 1\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 一\n"
     "    C 二\n"
     "    C 三\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 五\n"
     "    C 六\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十一\n"
     "    C 十\n"
     "S 未設定 [＃] 6\n"
     "  C 八\n"
     "  C 九\n"
     "  C 四\n"},
    {1, true, kByStatus,
     "S アルファ アルファ [あ] 1\n"
     "  O アルファ (アルファ) 0 0\n"
     "    C 十二\n"
     "S アルファ 株式会社アルファ [あ] 2\n"
     "  O 株式会社アルファ (アルファ) 1 0\n"
     "    C 三\n"
     "    C 二\n"
     "    C 一\n"
     "S がっこう 学校法人がっこう [か] 3\n"
     "  O 学校法人がっこう (がっこう) 1 0\n"
     "    C 七\n"
     "S べーた Beta商会 [は] 4\n"
     "  O Beta商会 (べーた) 0 1\n"
     "    C 六\n"
     "    C 五\n"
     "S やまだでんき ヤマダ電気 [や] 5\n"
     "  O ヤマダ電気 (やまだでんき) 0 4\n"
     "    C 十一\n"
     "    C 十\n"
     "S 未設定 [＃] 6\n"
     "  C 八\n"
     "  C 四\n"
     "  C 九\n"},
    {6, false, kAscending,
     "C 三\n"
     "C 四\n"
     "C 九\n"
     "C 五\n"
     "C 六\n"
     "C 八\n"
     "C 十二\n"
     "C 十一\n"
     "C 七\n"
     "C 十\n"
     "C 一\n"
     "C 二\n"},
    {6, false, kDescending,
     "C 二\n"
     "C 一\n"
     "C 十\n"
     "C 七\n"
     "C 十一\n"
     "C 十二\n"
     "C 八\n"
     "C 六\n"
     "C 五\n"
     "C 九\n"
     "C 四\n"
     "C 三\n"},
    {6, false, kByStatus,
     "C 八\n"
     "C 六\n"
     "C 十一\n"
     "C 四\n"
     "C 三\n"
     "C 七\n"
     "C 二\n"
     "C 十\n"
     "C 一\n"
     "C 九\n"
     "C 十二\n"
     "C 五\n"},
    {6, true, kAscending,
     "C 四\n"
     "C 九\n"
     "C 八\n"
     "O アルファ (アルファ) 0 0\n"
     "  C 十二\n"
     "O 株式会社アルファ (アルファ) 1 0\n"
     "  C 三\n"
     "  C 二\n"
     "  C 一\n"
     "O 学校法人がっこう (がっこう) 1 0\n"
     "  C 七\n"
     "O Beta商会 (べーた) 0 1\n"
     "  C 六\n"
     "  C 五\n"
     "O ヤマダ電気 (やまだでんき) 0 4\n"
     "  C 十\n"
     "  C 十一\n"},
    {6, true, kDescending,
     "O ヤマダ電気 (やまだでんき) 0 4\n"
     "  C 十一\n"
     "  C 十\n"
     "O Beta商会 (べーた) 0 1\n"
     "  C 五\n"
     "  C 六\n"
     "O 学校法人がっこう (がっこう) 1 0\n"
     "  C 七\n"
     "O アルファ (アルファ) 0 0\n"
     "  C 十二\n"
     "O 株式会社アルファ (アルファ) 1 0\n"
     "  C 一\n"
     "  C 二\n"
     "  C 三\n"
     "C 八\n"
     "C 九\n"
     "C 四\n"},
    {6, true, kByStatus,
     "C 八\n"
     "C 四\n"
     "O 株式会社アルファ (アルファ) 1 0\n"
     "  C 三\n"
     "  C 二\n"
     "  C 一\n"
     "O 学校法人がっこう (がっこう) 1 0\n"
     "  C 七\n"
     "C 九\n"
     "O アルファ (アルファ) 0 0\n"
     "  C 十二\n"
     "O Beta商会 (べーた) 0 1\n"
     "  C 六\n"
     "  C 五\n"
     "O ヤマダ電気 (やまだでんき) 0 4\n"
     "  C 十一\n"
     "  C 十\n"},
};

TEST(SectionRows, EveryModeFlagAndOrderOfAnEdgeCaseBook)
{
    ListTestBook book;
    fillBook(book);
    const std::vector<ContactXMLItem *> contacts = book.contacts();
    // A book of another size would make every table row fail, so the test stops here instead.
    ASSERT_EQ(contacts.size(), 12u);
    // One manager serves all the cases, so each build also runs on contacts that still carry the
    // sections of the build before.
    KTCMContactListSectionManager manager(book.context.get());
    for (const Case &c : kCases) {
        manager.setSectionMode(c.mode);
        const auto root = manager.contentsUsingPredicateInContacts(contacts, c.sort, c.organizes);
        // The trees are compared as UTF-8 text. The message looks at the first sort descriptor
        // only, so a failure under kByStatus reads "sort printStatus reversed".
        EXPECT_EQ(dump(*root).toStdString(), std::string(c.rows))
            << "mode " << c.mode << (c.organizes ? " organized" : "") << " sort " << c.sort.first().key().toStdString()
            << (c.sort.first().ascending() ? "" : " reversed");
    }
}

} // namespace

// A big list is built in parts over several turns: with the time up after
// every least piece of work, each mode, flag and order gives the rows and
// the sections on the contacts that a build at once gives. The book repeats
// the edge cases, so that the parts over contacts stop and go on midway.
TEST(SectionRows, ABuildInPartsMakesTheRowsOfABuildAtOnce)
{
    ListTestBook book;
    // Sixty rounds of twelve contacts make 720, with sixty equal copies of each, so ties must also
    // come out in the same order in both builds.
    for (int i = 0; i < 60; ++i)
        fillBook(book);
    const std::vector<ContactXMLItem *> contacts = book.contacts();
    KTCMContactListSectionManager manager(book.context.get());
    for (const Case &c : kCases) {
        manager.setSectionMode(c.mode);
        const std::string at = "mode " + std::to_string(c.mode) + (c.organizes ? " organized" : "") + " sort "
            + c.sort.first().key().toStdString() + (c.sort.first().ascending() ? "" : " reversed");
        // The build at once runs first, because it also stores a section on each contact; these
        // are copied below as the values to expect.
        const QString atOnce = dump(*manager.contentsUsingPredicateInContacts(contacts, c.sort, c.organizes));
        std::vector<QVariantMap> sections;
        for (ContactXMLItem *contact : contacts)
            sections.push_back(KTCMContactSection::section(contact));
        // The stored sections are wiped, so that the comparison at the end can only succeed if the
        // build in parts writes them again.
        for (ContactXMLItem *contact : contacts)
            KTCMContactSection::setSection(contact, {});

        auto steps = manager.contentsInParts(contacts, c.sort, c.organizes);
        int turns = 1;
        // The callback answers that the time is up whenever it is asked, so each advance does as
        // little as it can and returns false until the work is done. The call that returns true is
        // the one counted by the starting value of 1.
        while (!steps->advance([] { return true; }))
            ++turns;
        // Without this check, a build that ignored the callback and did everything in one turn
        // would pass the comparisons below.
        EXPECT_GT(turns, 3) << at;
        EXPECT_EQ(dump(*steps->finish()).toStdString(), atOnce.toStdString()) << at;
        // The assertion ends the test at the first contact that differs, rather than printing up
        // to 720 failures for each case.
        for (size_t i = 0; i < contacts.size(); ++i)
            ASSERT_EQ(KTCMContactSection::section(contacts[i]), sections[i]) << at << " contact " << i;
    }
}
