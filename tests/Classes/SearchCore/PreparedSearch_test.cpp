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

} // namespace
