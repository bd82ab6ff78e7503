// vCard text to lines and back, and contacts to cards and back.
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardParser.h"

#include "AddressBookFixture.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(VCardParser, LinesParametersFoldingAndEscapes)
{
    const QString text = u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nitem1.TEL;type=home,fax:03-1234\r\n"
                         "NOTE:一行目\\n二行目\\, 続き\\; 終わり\r\nADR;TYPE=WORK:;;丸の内1-1;東京都千代田区;;100-0005;日本\r\n"
                         "X-LONG:abc\r\n def\r\n\tghi\r\nPHOTO;ENCODING=b:QUJD\r\nEND:VCARD\r\n"_qs;
    const auto cards = KTVCardParser::parse(text);
    ASSERT_TRUE(cards.ok()) << cards.error().localizedDescription().toStdString();
    ASSERT_EQ(cards->size(), 1);
    const KTVCard &c = cards->first();
    EXPECT_EQ(c.version, u"3.0"_qs);
    EXPECT_EQ(c.first(u"N"_qs)->components(), (QStringList {u"山田"_qs, u"太郎"_qs, u""_qs, u""_qs, u""_qs}));
    const KTVCardLine *tel = c.first(u"TEL"_qs);
    EXPECT_EQ(tel->group, u"item1"_qs);
    EXPECT_TRUE(tel->hasType(u"fax"_qs));
    EXPECT_TRUE(tel->hasType(u"HOME"_qs));
    EXPECT_EQ(c.first(u"NOTE"_qs)->value, u"一行目\n二行目, 続き; 終わり"_qs);
    EXPECT_EQ(c.first(u"ADR"_qs)->components().value(3), u"東京都千代田区"_qs);
    EXPECT_EQ(c.first(u"X-LONG"_qs)->value, u"abcdefghi"_qs);
    EXPECT_EQ(c.first(u"PHOTO"_qs)->value, u"QUJD"_qs);

    // Written again: CRLF lines, folded at 75 octets, the same values read back.
    KTVCard longCard = c;
    longCard.lines << KTVCardLine {};
    longCard.lines.last().name = u"NOTE"_qs;
    longCard.lines.last().value = QString(60, u'あ');
    const QString written = KTVCardParser::write({longCard});
    for (const QString &l : written.split(u"\r\n"_qs))
        EXPECT_LE(l.toUtf8().size(), 75);
    EXPECT_FALSE(written.contains(QRegularExpression(u"[^\r]\n"_qs)));
    const auto again = KTVCardParser::parse(written);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->first().all(u"NOTE"_qs).last()->value, QString(60, u'あ'));
    EXPECT_EQ(again->first().first(u"NOTE"_qs)->value, c.first(u"NOTE"_qs)->value);
}

TEST(VCardParser, BrokenTextsAreRefusedWithAMessage)
{
    const QStringList broken = {u""_qs,
                                u"hello"_qs,
                                u"BEGIN:VCARD\r\nN:a;b\r\n"_qs,
                                u"N:a\r\n"_qs,
                                u"BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\n"_qs,
                                u"BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"_qs,
                                u"BEGIN:VCARD\r\n:nameless\r\nEND:VCARD\r\n"_qs};
    for (const QString &t : broken) {
        const auto r = KTVCardParser::parse(t);
        EXPECT_FALSE(r.ok()) << t.toStdString();
        if (!r.ok())
            EXPECT_FALSE(r.error().localizedDescription().isEmpty());
    }
}

// A card with more properties than any contact has, or more cards than the
// limit, is refused instead of being held in memory line by line.
TEST(VCardParser, CardsAndPropertiesAreBounded)
{
    const auto card = [](int properties) {
        QString t = u"BEGIN:VCARD\r\nVERSION:3.0\r\n"_qs;
        for (int i = 0; i < properties; ++i)
            t += u"NOTE:x\r\n"_qs;
        return t + u"END:VCARD\r\n"_qs;
    };
    EXPECT_TRUE(KTVCardParser::parse(card(KTVCardParser::MaxPropertiesPerCard)).ok());
    EXPECT_FALSE(KTVCardParser::parse(card(KTVCardParser::MaxPropertiesPerCard + 1)).ok());
    EXPECT_FALSE(KTVCardParser::parse(card(1000000)).ok());
    QString many;
    for (int i = 0; i <= KTVCardParser::MaxCards; ++i)
        many += u"BEGIN:VCARD\r\nEND:VCARD\r\n"_qs;
    EXPECT_FALSE(KTVCardParser::parse(many).ok());
}

TEST(VCardConverter, GeneratedContactsSurviveTheRoundTrip)
{
    auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext source(model), target(model);
    AddressBookFixture::Options o;
    o.contacts = 120;
    o.history = false;
    AddressBookFixture::fill(source, o);
    QList<const ContactXMLItem *> contacts;
    for (vp::ManagedObject *m : source.fetch(u"ContactXMLItem"_qs))
        contacts << static_cast<const ContactXMLItem *>(m);
    const QString text = KTVCardConverter::textFromContacts(contacts);
    const auto cards = KTVCardParser::parse(text);
    ASSERT_TRUE(cards.ok());
    ASSERT_EQ(cards->size(), contacts.size());
    const auto made = KTVCardConverter::contactsFromCards(*cards, [&] {
        return target.insertNewObject<ContactXMLItem>(u"ContactXMLItem"_qs);
    });
    ASSERT_EQ(made.size(), contacts.size());
    const QStringList keys = {u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs,
                              u"firstNamePronunciation"_qs, u"organizationName"_qs,
                              u"organizationNamePronunciation"_qs, u"departmentLine1"_qs, u"departmentLine2"_qs,
                              u"jobTitle"_qs, u"nickName"_qs, u"memoLine1"_qs, u"memoLine2"_qs};
    for (qsizetype i = 0; i < made.size(); ++i) {
        const ContactXMLItem *a = contacts[i];
        const ContactXMLItem *b = made[i];
        for (const QString &k : keys)
            EXPECT_EQ(a->valueForKey(k).toString(), b->valueForKey(k).toString()) << k.toStdString() << " " << i;
        for (const char *p : {"home", "office", "etc"}) {
            for (const char *f : {"PostCode", "AddressLine1", "AddressLine2", "AddressLine3"}) {
                const QString k = QString::fromLatin1(p) + QString::fromLatin1(f);
                EXPECT_EQ(a->valueForKey(k).toString(), b->valueForKey(k).toString()) << k.toStdString();
            }
            const QString rel = QString::fromLatin1(p) + u"PhoneItems"_qs;
            for (int s = 1; s <= 10; ++s) {
                const QString id = u"id%1"_qs.arg(s);
                const QString av = a->toOne(rel) ? a->toOne(rel)->valueForKey(id).toString() : QString();
                const QString bv = b->toOne(rel) ? b->toOne(rel)->valueForKey(id).toString() : QString();
                EXPECT_EQ(av, bv) << rel.toStdString() << s;
            }
        }
        EXPECT_EQ(a->dateOfBirth().isValid(), b->dateOfBirth().isValid());
        if (a->dateOfBirth().isValid())
            EXPECT_EQ(a->dateOfBirth().toLocalTime().date(), b->dateOfBirth().toLocalTime().date());
        EXPECT_NE(a->uniqueID(), b->uniqueID()) << "a card read back is a new contact";
    }
}

} // namespace
