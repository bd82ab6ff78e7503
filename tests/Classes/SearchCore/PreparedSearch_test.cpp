// The all-items search and the text rules over a generated book with every
// kind of slot filled: for texts taken from the contacts themselves (cut,
// re-written in another kana script or width) and for random texts, each
// contact's answer is the same through the prepared query as through the
// query evaluated directly.
#include "AddressBookFixture.h"

#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "ContactXMLItem.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct GeneratedBook {
    vp::ManagedObjectContext moc{KTCMContactListMigrationManager::latestManagedObjectModel()};
    QList<QVariant> contacts;

    GeneratedBook()
    {
        AddressBookFixture::Options o;
        o.contacts = 80;
        o.seed = 7;
        AddressBookFixture::fill(moc, o);
        for (vp::ManagedObject *c : moc.fetch(ContactXMLItem::entityName()))
            contacts << QVariant::fromValue(c);
    }
};

KTCMPredicate oneRow(qint64 field, qint64 op, const QString &text, bool exact)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(1);
    parser.setRowAtIndex(0, true, field, 1, 0, op, text, {}, exact, false, 1, {});
    return rules;
}

// Search texts: pieces of the contacts' own texts in several written forms,
// and random runs of kana, Latin letters, digits and marks.
QStringList searchTexts(const GeneratedBook &book, std::mt19937 &random)
{
    using C = KTTextConversion;
    const char *keys[] = {"lastName", "firstNamePronunciation", "organizationName", "homeAddressLine1",
                          "officeAddressLine2", "homePhoneItems.id1", "officeEMailItems.id1", "jointNameItems.name1",
                          "memoLine1", "nickName"};
    QStringList out;
    for (int i = 0; out.size() < 10 && i < 200; ++i) {
        const auto *c = book.contacts.at(int(random() % book.contacts.size())).value<vp::ManagedObject *>();
        const QString text =
            vp::valueForKeyPath(QVariant::fromValue(const_cast<vp::ManagedObject *>(c)),
                                QString::fromLatin1(keys[random() % std::size(keys)]))
                .toString();
        if (text.isEmpty())
            continue;
        const qsizetype from = qsizetype(random() % text.size());
        const QString piece = text.mid(from, 1 + qsizetype(random() % 3));
        switch (random() % 4) {
        case 0: out << piece; break;
        case 1: out << C::ktKatakanaToHiragana(piece); break;
        case 2: out << C::widthTransformToHalfwidth(piece); break;
        default: out << C::ktHiraganaToKatakana(piece); break;
        }
    }
    const QString alphabet = QStringLiteral("あがぱゃアガパャｱｶﾞﾊﾟｬaBzＡｂ0１-ー・ 株(株)㈱*?\\%");
    for (int i = 0; i < 6; ++i) {
        QString s;
        for (int n = 1 + int(random() % 4); n > 0; --n)
            s += alphabet.at(qsizetype(random() % alphabet.size()));
        out << s;
    }
    return out;
}

TEST(PreparedSearch, AllItemsAndTextRulesAnswerAsEvaluatedDirectly)
{
    const GeneratedBook book;
    ASSERT_FALSE(book.contacts.isEmpty());
    std::mt19937 random(20261228);
    const vp::PredicateVariables direct{{QStringLiteral("unbound"), 0}};
    // All items, the name reading and the organization, by contains, does not
    // contain, equals, begins with and ends with.
    const qint64 fields[] = {1, 9, 13};
    const qint64 ops[] = {1, 2, 3, 5, 6};
    int matched = 0;
    for (const QString &text : searchTexts(book, random))
        for (qint64 field : fields)
            for (qint64 op : ops)
                for (bool exact : {false, true}) {
                    if (field != 1 && random() % 3 != 0)
                        continue;
                    const vp::Predicate query = oneRow(field, op, text, exact).makePredicate();
                    const vp::PreparedPredicate prepared(query);
                    for (int i = 0; i < book.contacts.size(); ++i) {
                        const QVariant &c = book.contacts[i];
                        const bool want = query.evaluate(c, direct);
                        matched += want && op != 2 ? 1 : 0;
                        ASSERT_EQ(prepared.evaluate(c), want)
                            << "field " << field << " op " << op << (exact ? " exact " : " fuzzy ")
                            << text.toStdString() << ", contact " << i;
                        ASSERT_EQ(query.evaluate(c), want) << query.predicateFormat().left(400).toStdString();
                    }
                }
    // The texts taken from the contacts find some of them.
    EXPECT_GT(matched, 0);
}

// A random text of the units a contact's texts may hold, and some it
// should not: every kana form (small, voiced, half-width with voicing marks,
// combining marks), Latin letters of both widths and with accents, marks a
// query treats as wildcards, company marks, ideographs in and out of the
// usual block, lone surrogates and a surrogate pair.
QString randomStoredText(std::mt19937 &random)
{
    static const QString units = QString::fromUtf16(
        u"あぁがぱゃっゎゕゔアァガパャッヮヵヶヴヷㇰ\u3099\u309A゛゜ゝゞｱｶｰｯｬﾞﾟﾊ｡｢"
        u"aBzＡｂ0１é\u0301Åß\\*?()（）＋＄＊？\x7F\t 　㈱㍿株式会社千羽㐀﨑〜ー・-");
    static const char16_t *const words[] = {u"(株)", u"カブシキガイシャ", u"ｾﾝﾊﾞ", u"せんば", u"センハ", u"ﾊﾟ"};
    QString s;
    for (int n = int(random() % 7); n > 0; --n) {
        switch (random() % 9) {
        case 0: s += QString::fromUtf16(words[random() % std::size(words)]); break;
        case 1: s += QChar(char16_t(0xD800 + random() % 0x800)); break; // a lone surrogate
        case 2: s += QString::fromUcs4(U"\U00020BB7"); break;
        default: s += units.at(qsizetype(random() % units.size())); break;
        }
    }
    return s;
}

// A value for a stored text: mostly a random text, sometimes empty or nil.
QVariant randomStoredValue(std::mt19937 &random)
{
    switch (random() % 8) {
    case 0: return QVariant();
    case 1: return QString(QLatin1String(""));
    default: return randomStoredText(random);
    }
}

TEST(PreparedSearch, AllItemsOverRandomStoredTextsAnswerAsEvaluatedDirectly)
{
    GeneratedBook book;
    ASSERT_FALSE(book.contacts.isEmpty());
    std::mt19937 random(331);
    // Every text an all-items search reads, in the contact, its related
    // objects and the members of its to-many relationships.
    const char *own[] = {"lastName", "firstName", "lastNamePronunciation", "firstNamePronunciation",
                         "organizationName", "organizationNamePronunciation", "departmentLine1", "jobTitle",
                         "homeAddressLine1", "officeAddressLine2", "homePostCode", "memoLine1", "memoLine5",
                         "nickName", "hobby", "appendixInf1"};
    const char *related[][2] = {{"jointNameItems", "name1"}, {"jointNameItems", "honorificName2"},
                                {"homePhoneItems", "id1"},   {"officeEMailItems", "id2"},
                                {"etcUrlItems", "url1"},     {"homeSocialItems", "id3"}};
    int written = 0;
    for (const QVariant &v : book.contacts) {
        auto *c = v.value<vp::ManagedObject *>();
        for (const char *key : own)
            written += c->setValueForKey(randomStoredValue(random), QString::fromLatin1(key)) ? 1 : 0;
        for (const auto &[relationship, key] : related)
            if (auto *o = c->valueForKey(QString::fromLatin1(relationship)).value<vp::ManagedObject *>())
                written += o->setValueForKey(randomStoredValue(random), QString::fromLatin1(key)) ? 1 : 0;
        for (const QVariant &h : vp::toList(c->valueForKey(QStringLiteral("historyGreetingItems"))))
            if (auto *o = h.value<vp::ManagedObject *>())
                written += o->setValueForKey(randomStoredValue(random), QStringLiteral("memo")) ? 1 : 0;
        for (const QVariant &g : vp::toList(c->valueForKey(QStringLiteral("groupAndListItems"))))
            if (auto *o = vp::valueForKey(g, QStringLiteral("groupInfo")).value<vp::ManagedObject *>())
                written += o->setValueForKey(randomStoredValue(random), QStringLiteral("groupName")) ? 1 : 0;
    }
    ASSERT_GT(written, book.contacts.size() * 16);

    // Search texts: pieces of the stored texts and random texts of their own.
    QStringList texts = {QStringLiteral("せんば"), QStringLiteral("ｾﾝﾊﾞ"), QStringLiteral("カ"), QStringLiteral("株"),
                         QStringLiteral("a"), QStringLiteral("*"), QStringLiteral("\\")};
    while (texts.size() < 24) {
        const QString t = randomStoredText(random);
        if (!t.isEmpty())
            texts << t.left(1 + qsizetype(random() % 3));
    }
    const vp::PredicateVariables direct{{QStringLiteral("unbound"), 0}};
    int matched = 0;
    for (const QString &text : texts)
        for (qint64 op : {1, 5, 6})
            for (bool exact : {false, true}) {
                const vp::Predicate query = oneRow(1, op, text, exact).makePredicate();
                const vp::PreparedPredicate prepared(query);
                for (int i = 0; i < book.contacts.size(); ++i) {
                    const bool want = query.evaluate(book.contacts[i], direct);
                    matched += want ? 1 : 0;
                    ASSERT_EQ(prepared.evaluate(book.contacts[i]), want)
                        << "op " << op << (exact ? " exact " : " fuzzy ") << text.toStdString() << ", contact " << i;
                }
            }
    EXPECT_GT(matched, 0);
}

} // namespace

// A group's query (ANY of the contact's memberships by the group's number)
// answers through the prepared form as evaluated directly, for each group's
// number and numbers no group has, with a membership whose number is nil.
TEST(PreparedSearch, GroupMembershipsAnswerAsEvaluatedDirectly)
{
    GeneratedBook book;
    QSet<qint64> numbers {0, -1, 1 << 20};
    vp::ManagedObject *emptied = nullptr;
    for (const QVariant &c : std::as_const(book.contacts))
        for (const QVariant &m : vp::valueForKeyPath(c, u"groupAndListItems"_qs).toList()) {
            auto *membership = m.value<vp::ManagedObject *>();
            numbers.insert(membership->valueForKey(u"groupID"_qs).toLongLong());
            if (!emptied)
                emptied = membership;
        }
    ASSERT_TRUE(emptied);
    ASSERT_GT(numbers.size(), 4);
    emptied->setValueForKey(QVariant(), u"groupID"_qs);
    int kept = 0;
    for (const qint64 n : std::as_const(numbers))
        for (const QVariant &value : {QVariant(n), QVariant(int(n))}) {
            const vp::Predicate p = vp::Predicate::format(u"ANY groupAndListItems.groupID == %@"_qs, {value});
            const vp::PreparedPredicate prepared(p);
            for (const QVariant &c : std::as_const(book.contacts)) {
                const bool direct = p.evaluate(c, {{u"unused"_qs, 0}});
                EXPECT_EQ(prepared.evaluate(c), direct) << n;
                kept += direct;
            }
        }
    EXPECT_GT(kept, 0);
}
