// vCard text to lines and back, and contacts to cards and back.
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/KTVCardParser.h"
#include "Classes/Exchange/KTBase64.h"
#include "Classes/Util/KTDateUtil.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "PhoneItem.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "AddressBookFixture.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// One card holds a case of each piece of syntax, so a failing line below names the rule that
// broke. The second half writes the parsed card out and parses it again, which ties the writer's
// folding and escaping to what the reader undoes.
TEST(VCardParser, LinesParametersFoldingAndEscapes)
{
    // X-LONG is folded twice, once with a space and once with a tab. A reader drops the line end
    // and that one white-space character, so abc, def and ghi must join without a gap.
    const QString text = u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\nitem1.TEL;type=home,fax:03-1234\r\n"
                         "NOTE:一行目\\n二行目\\, 続き\\; 終わり\r\nADR;TYPE=WORK:;;丸の内1-1;東京都千代田区;;100-0005;日本\r\n"
                         "X-LONG:abc\r\n def\r\n\tghi\r\nPHOTO;ENCODING=b:QUJD\r\nEND:VCARD\r\n"_qs;
    const auto cards = KTVCardParser::parse(text);
    ASSERT_TRUE(cards.ok()) << cards.error().localizedDescription().toStdString();
    ASSERT_EQ(cards->size(), 1);
    const KTVCard &c = cards->first();
    EXPECT_EQ(c.version, u"3.0"_qs);
    // Four semicolons make five components. The empty ones at the end are kept, so a component can
    // be found by its position.
    EXPECT_EQ(c.first(u"N"_qs)->components(), (QStringList {u"山田"_qs, u"太郎"_qs, u""_qs, u""_qs, u""_qs}));
    // The group prefix is split off the name: item1.TEL is looked up as TEL, and item1 is kept
    // beside it.
    const KTVCardLine *tel = c.first(u"TEL"_qs);
    EXPECT_EQ(tel->group, u"item1"_qs);
    EXPECT_TRUE(tel->hasType(u"fax"_qs));
    // The card says home in lower case and lists it with fax in one parameter, so types must be
    // split at the comma and matched without regard to case.
    EXPECT_TRUE(tel->hasType(u"HOME"_qs));
    // The doubled backslashes in the literal are single ones in the card: \n becomes a line feed,
    // and the escaped comma and semicolon lose their backslash.
    EXPECT_EQ(c.first(u"NOTE"_qs)->value, u"一行目\n二行目, 続き; 終わり"_qs);
    // Components count from zero and the first two are empty here, so index 3 is the part after
    // 丸の内1-1.
    EXPECT_EQ(c.first(u"ADR"_qs)->components().value(3), u"東京都千代田区"_qs);
    EXPECT_EQ(c.first(u"X-LONG"_qs)->value, u"abcdefghi"_qs);
    // The parser hands the photo over as its base64 text; decoding is left to a later step.
    EXPECT_EQ(c.first(u"PHOTO"_qs)->value, u"QUJD"_qs);

    // Written again: CRLF lines, folded at 75 octets, the same values read back.
    KTVCard longCard = c;
    longCard.lines << KTVCardLine {};
    longCard.lines.last().name = u"NOTE"_qs;
    // Sixty of these characters are 180 octets in UTF-8. They would fit in 75 characters but not
    // in 75 octets, so this value fails a writer that folds by character count.
    longCard.lines.last().value = QString(60, u'あ');
    const QString written = KTVCardParser::write({longCard});
    for (const QString &l : written.split(u"\r\n"_qs))
        EXPECT_LE(l.toUtf8().size(), 75);
    // Looks for a line feed with something other than a carriage return before it.
    EXPECT_FALSE(written.contains(QRegularExpression(u"[^\r]\n"_qs)));
    const auto again = KTVCardParser::parse(written);
    ASSERT_TRUE(again.ok());
    // The added note comes after the card's own NOTE, so the last one is the folded value and the
    // first one still has to match the original with its escapes.
    EXPECT_EQ(again->first().all(u"NOTE"_qs).last()->value, QString(60, u'あ'));
    EXPECT_EQ(again->first().first(u"NOTE"_qs)->value, c.first(u"NOTE"_qs)->value);
}

TEST(VCardParser, BrokenTextsAreRefusedWithAMessage)
{
    // In order: nothing at all, a line that is no card, a card without its end, a property outside
    // a card, a card begun inside another, a different kind of object, and a line without a name
    // before its colon.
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
        // An EXPECT does not stop the test, so the error is asked for only where there is one.
        if (!r.ok()) {
            EXPECT_FALSE(r.error().localizedDescription().isEmpty());
        }
    }
}

// A card with more properties than any contact has, or more cards than the
// limit, is refused instead of being held in memory line by line.
TEST(VCardParser, CardsAndPropertiesAreBounded)
{
    // Builds one card with the given number of NOTE lines besides its BEGIN, VERSION and END.
    const auto card = [](int properties) {
        QString t = u"BEGIN:VCARD\r\nVERSION:3.0\r\n"_qs;
        for (int i = 0; i < properties; ++i)
            t += u"NOTE:x\r\n"_qs;
        return t + u"END:VCARD\r\n"_qs;
    };
    // The limit itself is still accepted and one more is refused. As the card also has a VERSION
    // line, that line must not count towards the limit.
    EXPECT_TRUE(KTVCardParser::parse(card(KTVCardParser::MaxPropertiesPerCard)).ok());
    EXPECT_FALSE(KTVCardParser::parse(card(KTVCardParser::MaxPropertiesPerCard + 1)).ok());
    EXPECT_FALSE(KTVCardParser::parse(card(1000000)).ok());
    QString many;
    // The loop includes MaxCards, so it makes one card more than the limit. The cards have no
    // properties, which keeps the other limit out of play.
    for (int i = 0; i <= KTVCardParser::MaxCards; ++i)
        many += u"BEGIN:VCARD\r\nEND:VCARD\r\n"_qs;
    EXPECT_FALSE(KTVCardParser::parse(many).ok());
}

// Takes contacts to text, to cards and to contacts in a second context. Results are paired with
// their sources by index, so both the writer and the reader must keep the order of the list.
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
    // The converter gets its new records from this function, so the caller decides which context
    // they are made in. Here that is the target, which leaves the source contacts untouched.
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
        // Key names are put together from a location and a field: home and PostCode give
        // homePostCode. Three locations with four fields make twelve address keys.
        for (const char *p : {"home", "office", "etc"}) {
            for (const char *f : {"PostCode", "AddressLine1", "AddressLine2", "AddressLine3"}) {
                const QString k = QString::fromLatin1(p) + QString::fromLatin1(f);
                EXPECT_EQ(a->valueForKey(k).toString(), b->valueForKey(k).toString()) << k.toStdString();
            }
            const QString rel = QString::fromLatin1(p) + u"PhoneItems"_qs;
            // Each location's phone record is compared slot by slot, id1 to id10, so a number that
            // moved to another slot fails as well as a lost one.
            for (int s = 1; s <= 10; ++s) {
                const QString id = u"id%1"_qs.arg(s);
                // A contact without a phone record at this location reads as empty slots, so a
                // missing record on one side equals an empty one on the other.
                const QString av = a->toOne(rel) ? a->toOne(rel)->valueForKey(id).toString() : QString();
                const QString bv = b->toOne(rel) ? b->toOne(rel)->valueForKey(id).toString() : QString();
                EXPECT_EQ(av, bv) << rel.toStdString() << s;
            }
        }
        // Validity is compared first, so a birthday lost or invented on the way is caught. The day
        // itself is compared only where there is one.
        EXPECT_EQ(a->dateOfBirth().isValid(), b->dateOfBirth().isValid());
        if (a->dateOfBirth().isValid()) {
            EXPECT_EQ(KTDateUtil::dayOf(a->dateOfBirth()), KTDateUtil::dayOf(b->dateOfBirth()));
        }
        EXPECT_NE(a->uniqueID(), b->uniqueID()) << "a card read back is a new contact";
    }
}


// A contact with the fields the card lines carry.
struct CardBook {
    // Must stay declared before the context: members are initialised in the order of declaration,
    // and the context is built from the model. The type is spelled with decltype because a member
    // like this cannot be auto.
    decltype(KTCMContactListMigrationManager::latestManagedObjectModel()) model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext context{model};
    // Passes the number of contacts already in the context, so the first record gets 0, the second
    // 1 and so on.
    ContactXMLItem *add()
    {
        return KTCMContactDefaults::newRecord(&context, int(context.fetch(u"ContactXMLItem"_qs).size()));
    }
    // The location is the start of the relation's name: home leads to homePhoneItems. The result
    // is null when there is no such record or it is of another type.
    static PhoneItem *phones(ContactXMLItem *c, const char *location)
    {
        return dynamic_cast<PhoneItem *>(c->toOne(QString::fromLatin1(location) + u"PhoneItems"_qs));
    }
    // Parses the text and makes its contacts in this book's own context, beside those already
    // added. ASSERT macros need a function returning void, so a failed parse is reported with
    // EXPECT and then left by hand with an empty list; callers check the size before they index.
    QList<ContactXMLItem *> read(const QString &text)
    {
        const auto cards = KTVCardParser::parse(text);
        EXPECT_TRUE(cards.ok()) << (cards.ok() ? std::string() : cards.error().localizedDescription().toStdString());
        if (!cards.ok())
            return {};
        return KTVCardConverter::contactsFromCards(*cards, [this] { return add(); });
    }
};

TEST(VCardBase64, LinesOfSixtyFourAndAFinalGroupOfItsOwn)
{
    // Three bytes fill a whole group of four characters, and a run of whole groups ends with a
    // line feed.
    EXPECT_EQ(KTBase64::encodeBase64(QByteArray("abc")), u"YWJj\n"_qs);
    // The fourth byte is left over: it is padded to a group of its own after the line feed, and
    // nothing follows it.
    EXPECT_EQ(KTBase64::encodeBase64(QByteArray("abcd")), u"YWJj\nZA=="_qs);
    // 48 of the 49 bytes give 64 characters, a full line, and one byte remains. The full line's
    // end and the break before the final group fall together, which makes the empty line in the
    // middle.
    const QString fortyNine = KTBase64::encodeBase64(QByteArray(49, 'x'));
    const QStringList lines = fortyNine.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 64);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], u"eA=="_qs);
    EXPECT_EQ(KTBase64::encodeBase64({}), QString());
    // Reading skips white space and padding; anything outside ASCII gives nothing.
    EXPECT_EQ(KTBase64::decodeBase64(u"  YWJj\n ZA=="_qs), QByteArray("abcd"));
    // A single character left over carries six bits, less than a byte, so it is dropped and the
    // whole group before it stands.
    EXPECT_EQ(KTBase64::decodeBase64(u"YWJjZ"_qs), QByteArray("abc"));
    // The wide space is not skipped as white space is: it empties the result although a valid
    // group comes before it.
    EXPECT_TRUE(KTBase64::decodeBase64(u"YWJj　"_qs).isEmpty());
    // Eight bytes, two groups and two bytes over, with a zero byte first and values above 0x7F, so
    // neither a terminator nor a sign may matter.
    const QByteArray binary = QByteArray::fromHex("00ff10e3818280fe");
    EXPECT_EQ(KTBase64::decodeBase64(KTBase64::encodeBase64(binary)), binary);
}

// Writes the same three contacts in both versions and looks for whole lines. The expected
// addresses run from the third address line to the first, the card's order of street, city and
// region, with the post code after them.
TEST(VCardWriter, LinesOfBothVersions)
{
    CardBook b;
    ContactXMLItem *office = b.add();
    office->setValueForKey(u"東京都"_qs, u"officeAddressLine1"_qs);
    office->setValueForKey(u"千代田区"_qs, u"officeAddressLine2"_qs);
    office->setValueForKey(u"丸の内1-1"_qs, u"officeAddressLine3"_qs);
    office->setValueForKey(u"100-0005"_qs, u"officePostCode"_qs);
    ContactXMLItem *person = b.add();
    person->setValueForKey(u"山田"_qs, u"lastName"_qs);
    person->setValueForKey(u"花子"_qs, u"firstName"_qs);
    person->setValueForKey(u"様"_qs, u"honorificName"_qs);
    person->setValueForKey(u"女"_qs, u"sex"_qs);
    // Each call adds a number beside the earlier ones. The device word picks the type (PHS gives
    // CELL, ファクス gives FAX, IP電話 gives VOICE), and the word itself is kept in X-LABEL.
    CardBook::phones(person, "home")->setPhoneDevice(u"070-1111-2222"_qs, u"PHS"_qs);
    CardBook::phones(person, "home")->setPhoneDevice(u"03-1111-2222"_qs, u"ファクス"_qs);
    CardBook::phones(person, "home")->setPhoneDevice(u"050-1111-2222"_qs, u"IP電話"_qs);
    person->setValueForKey(QByteArray("abc"), u"picture"_qs);
    const ContactXMLItem *empty = b.add(); // nothing to write: no card
    // The office contact has to stay first: the check at the end of the test looks at the first
    // card.
    const QList<const ContactXMLItem *> contacts{office, person, empty};
    // The encoding given here shows up as the CHARSET parameter of 2.1 lines. The result is still
    // a QString, which a caller has to encode itself.
    const QString v21 = KTVCardConverter::textFromContacts(contacts, KTVCardParser::Version::V21, u"\n"_qs,
                                                           vp::Encoding::ShiftJIS);
    const QString v30 = KTVCardConverter::textFromContacts(contacts, KTVCardParser::Version::V30, u"\n"_qs);
    EXPECT_EQ(v21.count(u"BEGIN:VCARD"_qs), 2);
    EXPECT_EQ(v30.count(u"BEGIN:VCARD"_qs), 2);
    // Holds a reference to the text, so v21 and v30 must outlive the cases.
    struct Case {
        const QString &text;
        QStringList lines;
    } cases[] = {
        {v21,
         {u"VERSION:2.1"_qs, u"ADR;WORK;CHARSET=SHIFT_JIS:;;丸の内1-1;千代田区;東京都;100-0005;"_qs,
          u"N;CHARSET=SHIFT_JIS:山田;花子;;;様"_qs, u"TEL;HOME;CELL;X-LABEL=PHS:070-1111-2222"_qs,
          u"TEL;HOME;FAX;X-LABEL=ファクス:03-1111-2222"_qs, u"TEL;HOME;VOICE;X-LABEL=IP電話:050-1111-2222"_qs,
          u"PHOTO;BASE64;JPEG:"_qs, u"  YWJj"_qs, u"X-GENDER:FEMALE"_qs}},
        {v30,
         {u"VERSION:3.0"_qs, u"ADR;TYPE=WORK:;;丸の内1-1;千代田区;東京都;100-0005;"_qs, u"N:山田;花子;;;様"_qs,
          u"TEL;TYPE=HOME,CELL;X-LABEL=PHS:070-1111-2222"_qs, u"PHOTO;ENCODING=BASE64;TYPE=JPEG:YWJj"_qs,
          u"X-GENDER:FEMALE"_qs}},
    };
    for (const Case &c : cases) {
        // The texts were written with a bare line feed, so the split leaves no carriage return
        // behind and each expected line must match a whole line.
        const QStringList lines = c.text.split(u'\n');
        for (const QString &l : c.lines)
            EXPECT_TRUE(lines.contains(l)) << l.toStdString() << "\n" << c.text.toStdString();
        // The office-only contact has no name line.
        const QString firstCard = c.text.section(u"END:VCARD"_qs, 0, 0);
        // Matches every property starting with N, a NOTE too, so this contact must be given no
        // memo.
        EXPECT_FALSE(firstCard.contains(u"\nN"_qs)) << firstCard.toStdString();
    }
}

TEST(VCardWriter, Version21InShiftJISSurvivesItsRoundTrip)
{
    CardBook b;
    ContactXMLItem *c = b.add();
    c->setValueForKey(u"佐藤"_qs, u"lastName"_qs);
    c->setValueForKey(u"一郎"_qs, u"firstName"_qs);
    // The value holds a semicolon and one backslash, the characters that separate and escape
    // components. Unescaped, the name would come back cut or changed.
    c->setValueForKey(u"株式会社;セミコロン\\とバックスラッシュ"_qs, u"organizationName"_qs);
    c->setValueForKey(u"一行目"_qs, u"memoLine1"_qs);
    c->setValueForKey(u"二行目"_qs, u"memoLine2"_qs);
    // Forty characters are 80 bytes in Shift_JIS, over the limit of 75, so the address line must
    // be folded, and between characters rather than inside a two-byte one.
    const QString longLine3 = QString(40, u'長');
    c->setValueForKey(longLine3, u"homeAddressLine3"_qs);
    const QString text = KTVCardConverter::textFromContacts({c}, KTVCardParser::Version::V21, u"\r\n"_qs,
                                                            vp::Encoding::ShiftJIS);
    const QByteArray bytes = vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS);
    ASSERT_FALSE(bytes.isEmpty());
    // Splitting the encoded bytes works because the second byte of a Shift_JIS character is never
    // a line feed.
    for (const QByteArray &line : bytes.split('\n'))
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 and the CR
    const QString back = vp::TextEncoding::decode(bytes, vp::Encoding::ShiftJIS);
    // The card is read into the book that holds the original, so the comparison is with the
    // returned contact and not with a fetch.
    const QList<ContactXMLItem *> read = b.read(back);
    ASSERT_EQ(read.size(), 1);
    for (const char *key : {"lastName", "firstName", "organizationName", "memoLine1", "memoLine2", "homeAddressLine3"})
        EXPECT_EQ(read[0]->valueForKey(QString::fromLatin1(key)), c->valueForKey(QString::fromLatin1(key))) << key;
}

TEST(VCardReader, CardsOfOtherProgramsMapAsTheirLabelsSay)
{
    CardBook b;
    // A 2.1 card of a phone: quoted-printable Shift_JIS with soft breaks,
    // bare types, a base64 photo without indent, and no line end at the end.
    const QByteArray sjisName = vp::TextEncoding::encode(u"鈴木;次郎;;;殿"_qs, vp::Encoding::ShiftJIS);
    QString qp;
    // The cast to uchar matters where char is signed: a byte such as 0x97 would otherwise widen to
    // a large number and print eight digits instead of two.
    for (const char ch : sjisName)
        qp += QStringLiteral("=%1").arg(uint(uchar(ch)), 2, 16, QLatin1Char('0')).toUpper();
    // Twelve characters are four escapes, the two characters of 鈴木. The equals sign at the line's
    // end is a soft break, to be removed before the name is decoded.
    const QString split = qp.left(12) + u"=\r\n"_qs + qp.mid(12);
    const QString text = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"_qs + split +
                         u"\r\nitem1.TEL:090-1234-5678\r\nitem1.X-ABLabel:自宅携帯電話\r\n"
                         u"item2.TEL:03-9999-0000\r\nitem2.X-ABLabel:私の番号\r\n"
                         u"TEL;WORK;FAX:03-0000-1111\r\nPHOTO;BASE64;JPEG:\r\nYWJj\r\n\r\n"
                         u"URL;HOME:http://example.jp/%E3%81%82\r\nBDAY:１９８０/０５/０３\r\n"
                         u"NOTE:X-GENDER:M is in the note\r\nEND:VCARD"_qs +
                         u"\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nORG:株式会社例\r\nX-GENDER:Female\r\nEND:VCARD"_qs;
    const QList<ContactXMLItem *> read = b.read(text);
    ASSERT_EQ(read.size(), 2);
    ContactXMLItem *jiro = read[0];
    // The semicolons were encoded too, as =3B, so the name has to be split into its components
    // after decoding.
    EXPECT_EQ(jiro->lastName(), u"鈴木"_qs);
    EXPECT_EQ(jiro->firstName(), u"次郎"_qs);
    EXPECT_EQ(jiro->valueForKey(u"honorificName"_qs).toString(), u"殿"_qs);
    EXPECT_EQ(jiro->valueForKey(u"defaultPrintTargetLocation"_qs).toString(), u"自宅"_qs);
    PhoneItem *home = CardBook::phones(jiro, "home");
    ASSERT_TRUE(home);
    // The label 自宅携帯電話 belongs to this number through the shared group item1. Its start names the
    // location and the rest is the phone's label.
    EXPECT_EQ(home->valueAtIndex(0), u"090-1234-5678"_qs);
    EXPECT_EQ(home->labelAtIndex(0), u"携帯電話"_qs);
    PhoneItem *office = CardBook::phones(jiro, "office");
    ASSERT_TRUE(office);
    // The number labelled 私の番号 names no location, and it must not take the first slot here or at
    // home.
    EXPECT_EQ(office->valueAtIndex(0), u"03-0000-1111"_qs);
    EXPECT_EQ(office->labelAtIndex(0), u"ファクス"_qs);
    // The photo's data starts on the line after its property, without an indent, and ends at the
    // empty line.
    EXPECT_EQ(jiro->valueForKey(u"picture"_qs).toByteArray(), QByteArray("abc"));
    // The percent escapes are the UTF-8 bytes of あ and come back decoded.
    EXPECT_EQ(jiro->toOne(u"homeUrlItems"_qs)->valueForKey(u"url1"_qs).toString(), u"http://example.jp/あ"_qs);
    // The birthday is written in full-width digits with slashes. The day is taken in local time
    // because the same moment can fall on another day in UTC.
    EXPECT_EQ(jiro->dateOfBirth().toLocalTime().date(), QDate(1980, 5, 3));
    // The gender is read from its own line only.
    EXPECT_EQ(jiro->valueForKey(u"sex"_qs).toString(), u"選択なし"_qs);
    ContactXMLItem *company = read[1];
    EXPECT_EQ(company->valueForKey(u"organizationName"_qs).toString(), u"株式会社例"_qs);
    // This card has a company and no personal name, and the office becomes its print location.
    EXPECT_EQ(company->valueForKey(u"defaultPrintTargetLocation"_qs).toString(), u"会社"_qs);
    // The value is written Female here and FEMALE by our own writer, so case must not matter.
    EXPECT_EQ(company->valueForKey(u"sex"_qs).toString(), u"女"_qs);
}

// Cards written here are read by another vCard library, and its cards here.
TEST(VCardInterop, CardsReadByPythonVobjectAndBack)
{
    // The system's interpreter, which the Debian package of vobject serves.
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs
                                                                     : QStandardPaths::findExecutable(u"python3"_qs);
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // Tries the import alone first: without the library the test is skipped and not failed.
    QProcess probe;
    probe.start(python, {u"-c"_qs, u"import vobject"_qs});
    probe.waitForFinished();
    if (probe.exitCode() != 0)
        GTEST_SKIP() << "python3-vobject is not installed";
    CardBook b;
    ContactXMLItem *c = b.add();
    c->setValueForKey(u"高橋"_qs, u"lastName"_qs);
    c->setValueForKey(u"三郎"_qs, u"firstName"_qs);
    c->setValueForKey(u"東京都"_qs, u"homeAddressLine1"_qs);
    // The comma has to be escaped in the card, as a bare one separates values within a component.
    // The semicolon in the second memo line needs the same care.
    c->setValueForKey(u"港区, 芝"_qs, u"homeAddressLine2"_qs);
    c->setValueForKey(u"一行目"_qs, u"memoLine1"_qs);
    c->setValueForKey(u"二行目; 続き"_qs, u"memoLine2"_qs);
    CardBook::phones(c, "office")->setPhoneDevice(u"03-1234-5678"_qs, u"電話"_qs);
    const QString written = KTVCardConverter::textFromContacts({c});
    QTemporaryDir dir;
    QFile file(dir.filePath(u"in.vcf"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written.toUtf8());
    // Closing writes out what is still buffered, so the other process finds the whole card.
    file.close();
    // Prints the fields of our card on one line, with the note's line feed shown as a slash, then
    // writes a card of its own to the second path. In the raw literal \n reaches Python as an
    // escape and not as a line break.
    const QString script = uR"(
import sys, vobject
card = next(vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()))
adr = card.adr.value
print(card.n.value.family + '|' + card.n.value.given + '|' + adr.region + '|' + adr.city + '|' +
      card.tel.value + '|' + card.note.value.replace('\n', '/'))
out = vobject.vCard()
out.add('n').value = vobject.vcard.Name(family='伊藤', given='四郎')
out.add('fn').value = '伊藤 四郎'
t = out.add('tel'); t.value = '090-0000-1111'; t.type_param = 'CELL'
out.add('note').value = 'メモ, 一行目\n二行目'
open(sys.argv[2], 'w', encoding='utf-8').write(out.serialize())
)"_qs;
    QProcess py;
    py.start(python, {u"-c"_qs, script, file.fileName(), dir.filePath(u"out.vcf"_qs)});
    // The exit code means something only once the process has ended, so running past thirty
    // seconds stops the test here.
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
              u"高橋|三郎|東京都|港区, 芝|03-1234-5678|一行目/二行目; 続き"_qs);
    QFile back(dir.filePath(u"out.vcf"_qs));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QList<ContactXMLItem *> read = b.read(QString::fromUtf8(back.readAll()));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0]->lastName(), u"伊藤"_qs);
    EXPECT_EQ(read[0]->firstName(), u"四郎"_qs);
    // The card gives the type CELL and no location, and such a number is expected at home.
    EXPECT_EQ(CardBook::phones(read[0], "home")->valueAtIndex(0), u"090-0000-1111"_qs);
    EXPECT_EQ(CardBook::phones(read[0], "home")->labelAtIndex(0), u"携帯電話"_qs);
    // The note is split at its line feed into the two memo lines, and the comma comes back without
    // its backslash.
    EXPECT_EQ(read[0]->valueForKey(u"memoLine1"_qs).toString(), u"メモ, 一行目"_qs);
    EXPECT_EQ(read[0]->valueForKey(u"memoLine2"_qs).toString(), u"二行目"_qs);
}

} // namespace
