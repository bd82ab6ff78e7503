// The XML address format: the document the writer builds, the round trip of
// generated books in UTF-8 and Shift_JIS, the forms of other writers, and
// documents that must be refused.
#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Util/KTDateUtil.h"

#include "AddressBookFixture.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Platform/Foundation/TextEncoding.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Keeps a contact book in memory and drives KTContactXML over it in both directions, checking the
// text it writes and the contacts it reads. A test adds contacts and takes the text from write(),
// or hands bytes to read() and looks at the contacts made. write() returns text, so turning it
// into the bytes its declaration promises is left to the caller. read() adds to the book it is
// called on, which is why tests that read several documents build a fresh XmlBook for each. The
// model stands before the context because members are built in that order and the context takes
// the model.
struct XmlBook {
    decltype(KTCMContactListMigrationManager::latestManagedObjectModel()) model = KTCMContactListMigrationManager::latestManagedObjectModel();
    vp::ManagedObjectContext context{model};
    ContactXMLItem *add()
    {
        // newRecord is given the number of contacts already in the book: 0 for the first, 1 for
        // the second.
        return KTCMContactDefaults::newRecord(&context, int(context.fetch(u"ContactXMLItem"_qs).size()));
    }
    QString write(vp::Encoding encoding = vp::Encoding::UTF8) const
    {
        KTContactXML xml;
        // The setter wants a non-const pointer; the cast lets write() be called on a const book.
        xml.setManagedObjectContext(const_cast<vp::ManagedObjectContext *>(&context));
        xml.setEncode(encoding);
        return xml.exportToContactXML();
    }
    // Passing a message pointer means the caller judges the outcome: it gets the reader's text
    // after a refusal and a null string after success, and nothing fails here. Without the pointer
    // a refusal fails the test. The list is returned in both cases, so a test can check that a
    // refusal left it empty.
    QList<ContactXMLItem *> read(const QByteArray &bytes, QString *message = nullptr)
    {
        KTContactXML xml;
        xml.setManagedObjectContext(&context);
        QList<ContactXMLItem *> made;
        // A local string takes the reader's text first, so it can be printed even when the caller
        // gave no pointer.
        QString m;
        const bool ok = xml.importFromContactXML(bytes, &made, &m);
        if (message)
            *message = ok ? QString() : m;
        else
            EXPECT_TRUE(ok) << m.toStdString();
        return made;
    }
};

// Wraps ready-made item markup in a declaration and a root element. The items go in unescaped, so
// they must be valid XML already. The declaration says UTF-8, and toUtf8() at the end keeps that
// true. Without the namespace the root is a bare ContactXML with its version.
QByteArray document(const QString &items, bool withNamespace = true)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ContactXML"_qs +
            (withNamespace ? u" xmlns=\"http://www.xmlns.org/2002/ContactXML\""_qs : QString()) +
            u" version=\"1.1\">\n"_qs + items + u"</ContactXML>\n"_qs)
        .toUtf8();
}

TEST(ContactXMLWriter, EscapingAndTheEmptyDocument)
{
    EXPECT_EQ(KTContactXML::escapeString(u"a<b&c"_qs), u"a&lt;b&amp;c"_qs);
    EXPECT_EQ(KTContactXML::escapeString(u"\"x\" 'y' >"_qs), u"&quot;x&quot; &apos;y&apos; &gt;"_qs);
    // Characters XML cannot hold are dropped; pairs of surrogates stay.
    EXPECT_EQ(KTContactXML::escapeString(u"a\u0001b\uFFFEc𠮷"_qs), u"abc𠮷"_qs);
    // A high surrogate with no partner is not a character, so it goes and the "x" after it stays.
    EXPECT_EQ(KTContactXML::escapeString(QString(QChar(0xD800)) + u"x"_qs), u"x"_qs);

    XmlBook b;
    // The text ends in a line break; skipping empty parts keeps that from counting as a fifth
    // line.
    const QStringList lines = b.write().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs);
    EXPECT_EQ(lines[1], u"<!DOCTYPE ContactXML SYSTEM \"ContactXML_01_01_20020615.dtd\">"_qs);
    // Compared by its beginning alone, so the value of creator and what follows it may change
    // without breaking this test.
    EXPECT_TRUE(lines[2].startsWith(u"<ContactXML xmlns=\"http://www.xmlns.org/2002/ContactXML\" creator="_qs));
    EXPECT_EQ(lines[3], u"</ContactXML>"_qs);
    // The encoding changes the name in the declaration; the result is still a QString.
    EXPECT_TRUE(b.write(vp::Encoding::ShiftJIS).startsWith(u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"_qs));
}

TEST(ContactXMLWriter, ItemsAsOtherProgramsReadThem)
{
    XmlBook b;
    ContactXMLItem *c = b.add();
    // Only a first name is given. The full name must then be that name with no stray space, and no
    // LastName element may appear.
    c->setValueForKey(u"花子"_qs, u"firstName"_qs);
    // 会社 as the print target is what puts preference="True" on the Office address below, while the
    // Home address carries no such attribute.
    c->setValueForKey(u"会社"_qs, u"defaultPrintTargetLocation"_qs);
    c->setValueForKey(u"男"_qs, u"sex"_qs);
    // An empty blood type still produces its element, with nothing between the tags, unlike an
    // empty last name, which is left out.
    c->setValueForKey(QString(), u"bloodType"_qs);
    // The format has its own words for labels: TEL/FAX goes out as the device "Phone", and Skype
    // in the next statement as the domain "Others".
    dynamic_cast<PhoneItem *>(c->toOne(u"homePhoneItems"_qs))->setValueLabelAtIndex(u"03-1111-2222"_qs, u"TEL/FAX"_qs, 0);
    dynamic_cast<InstantMessageItem *>(c->toOne(u"officeInstantMessageItems"_qs))
        ->setValueLabelAtIndex(u"hanako"_qs, u"Skype"_qs, 0);
    // Slots 2 and 5 are filled and the ones between are empty. The writer numbers the names it
    // writes without gaps, so slot 5 becomes the second family member and its 君 is expected under
    // X-Suffix2, not X-Suffix5.
    auto *joint = dynamic_cast<JointNameItem *>(c->toOne(u"jointNameItems"_qs));
    joint->setValueForKey(u"次郎"_qs, u"name2"_qs);
    joint->setValueForKey(u"五郎"_qs, u"name5"_qs);
    joint->setValueForKey(u"君"_qs, u"honorificName5"_qs);
    const QString text = b.write();
    for (const QString &expected :
         {u"<FullName pronunciation=\"\">花子</FullName>"_qs, u"<FirstName pronunciation=\"\">花子</FirstName>"_qs,
          u"<AddressItem locationType=\"Home\" xml:lang=\"ja-JP\">"_qs,
          u"<AddressItem locationType=\"Office\" preference=\"True\" xml:lang=\"ja-JP\">"_qs,
          u"<PhoneItem phoneDevice=\"Phone\" usage=\"Private\">03-1111-2222</PhoneItem>"_qs,
          u"<InstantMessagingItem IMDomain=\"Others\" usage=\"Official\">hanako</InstantMessagingItem>"_qs,
          u"name=\"Gender\" xml:lang=\"ja-JP\">Male<"_qs, u"name=\"BloodType\" xml:lang=\"ja-JP\"></"_qs,
          u"name=\"X-IsFullNamePrint1\""_qs, u"name=\"X-IsFullNamePrint2\""_qs,
          u"name=\"X-Suffix2\" xml:lang=\"ja-JP\">君<"_qs})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Looks for the opening of the tag without ">", so a LastName with attributes would be caught
    // as well.
    EXPECT_FALSE(text.contains(u"<LastName"_qs));
    EXPECT_FALSE(text.contains(u"<Email>"_qs));
    EXPECT_FALSE(text.contains(u"<Web>"_qs));
    // Two family names were filled in, so two elements; empty slots give none.
    EXPECT_EQ(text.count(u"name=\"NamesOfFamily\""_qs), 2);
    // Memo has no number in its name, so its place in the sequence is its line. All five are
    // written though every one is empty here, or a later memo would move up when read back.
    EXPECT_EQ(text.count(u"name=\"Memo\""_qs), 5);

    // Well-formed for another XML reader.
    if (QStandardPaths::findExecutable(u"xmllint"_qs).isEmpty())
        return;
    // The directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    QFile f(dir.filePath(u"out.xml"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    // Closing flushes the text to disk before the other process opens the file.
    f.close();
    QProcess lint;
    // --noout keeps the parsed document from being printed, and --nonet forbids network access for
    // the DTD named in the DOCTYPE. Without --valid the check is for well-formedness, not against
    // that DTD.
    lint.start(u"xmllint"_qs, {u"--noout"_qs, u"--nonet"_qs, f.fileName()});
    // Also false when the process could not start or ran past 30 seconds, so the exit code below
    // is that of a finished run.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(ContactXMLRoundTrip, GeneratedBooksComeBackFieldByField)
{
    XmlBook source;
    AddressBookFixture::Options o;
    o.contacts = 60;
    o.history = false;
    AddressBookFixture::fill(source.context, o);
    QList<ContactXMLItem *> contacts;
    for (vp::ManagedObject *m : source.context.fetch(u"ContactXMLItem"_qs))
        contacts << static_cast<ContactXMLItem *>(m);
    // fetch() is not relied on for order. Contacts are paired with the imported ones by index
    // further down, so they are put in order of record number, the order in which the written
    // document must list them.
    std::stable_sort(contacts.begin(), contacts.end(),
              [](ContactXMLItem *a, ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
    // Values that need escaping come back too.
    contacts[0]->setValueForKey(u"A&B <株式会社> 'x' \"y\""_qs, u"organizationName"_qs);
    // Fields compared as text through their keys. Phones and the date of birth need their own
    // comparison and are handled after this loop.
    const QStringList keys = {u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs,
                              u"firstNamePronunciation"_qs, u"organizationName"_qs,
                              u"organizationNamePronunciation"_qs, u"jobTitle"_qs, u"nickName"_qs,
                              u"honorificName"_qs, u"sex"_qs, u"memoLine1"_qs, u"memoLine2"_qs, u"memoLine3"_qs,
                              u"homePostCode"_qs, u"homeAddressLine1"_qs, u"homeAddressLine2"_qs,
                              u"homeAddressLine3"_qs, u"officeAddressLine1"_qs, u"officeAddressLine2"_qs,
                              u"officeAddressLine3"_qs, u"officePostCode"_qs, u"defaultPrintTargetLocation"_qs};
    for (vp::Encoding encoding : {vp::Encoding::UTF8, vp::Encoding::ShiftJIS}) {
        // The same encoding is given to the writer and to the encoder, so the declaration and the
        // bytes agree. The last argument lets the encoder substitute characters rather than fail.
        const QByteArray bytes = vp::TextEncoding::encode(source.write(encoding), encoding, nullptr, true);
        XmlBook target;
        const QList<ContactXMLItem *> read = target.read(bytes);
        // Stops here on a different count, since the loop indexes both lists with the same i.
        ASSERT_EQ(read.size(), contacts.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            for (const QString &k : keys) {
                // Not const, because the expected value may first be sent through Shift_JIS: a
                // name with a character outside it is then expected with "?" in that place, just
                // as the import sees it.
                QString a = contacts[i]->valueForKey(k).toString();
                const QString b = read[i]->valueForKey(k).toString();
                // Shift_JIS writes what it cannot hold as "?".
                if (encoding == vp::Encoding::ShiftJIS)
                    a = vp::TextEncoding::decode(vp::TextEncoding::encode(a, encoding, nullptr, true), encoding);
                // The format knows male and female only.
                if (k == u"sex"_qs && a != u"男"_qs && a != u"女"_qs)
                    EXPECT_EQ(b, u"選択なし"_qs);
                else
                    EXPECT_EQ(a, b) << k.toStdString() << " contact " << i;
            }
            for (const char *rel : {"homePhoneItems", "officePhoneItems"}) {
                const auto *pa = dynamic_cast<const PhoneItem *>(contacts[i]->toOne(QString::fromLatin1(rel)));
                const auto *pb = dynamic_cast<const PhoneItem *>(read[i]->toOne(QString::fromLatin1(rel)));
                // toOne() gives a general object, so the casts are checked before either side is
                // used.
                ASSERT_TRUE(pa && pb);
                // The number in the first slot is compared, not its label: several labels share
                // one device word in the format and need not come back the same.
                EXPECT_EQ(pa->valueAtIndex(0), pb->valueAtIndex(0)) << rel;
            }
            // A contact without a date of birth must come back without one; the days are compared
            // only where there is one.
            EXPECT_EQ(contacts[i]->dateOfBirth().isValid(), read[i]->dateOfBirth().isValid());
            if (contacts[i]->dateOfBirth().isValid()) {
                EXPECT_EQ(KTDateUtil::dayOf(contacts[i]->dateOfBirth()), KTDateUtil::dayOf(read[i]->dateOfBirth()));
            }
        }
    }
}

TEST(ContactXMLReader, FormsOfOtherWriters)
{
    // One item gathers several habits of other writers. The full name is split at an ideographic
    // space, the postcode is in full-width digits, address lines come in typed parts, and phones
    // lack a device. The single preference flag sits on a second Office address whose text 無視 must
    // not be taken.
    const QString item = uR"(<ContactXMLItem>
<PersonName><PersonNameItem><FullName pronunciation="やまだ　たろう">山田　太郎</FullName></PersonNameItem></PersonName>
<Address>
<AddressItem locationType="Others"><FullAddress>大阪府大阪市北区</FullAddress></AddressItem>
<AddressItem locationType="Home"><FullAddress>東京都</FullAddress></AddressItem>
<AddressItem locationType="Office"><AddressCode codeDomain="ZIP7">１００－０００５</AddressCode>
<AddressLine addressLineType="Prefecture">東京都</AddressLine><AddressLine addressLineType="City">千代田区</AddressLine>
<AddressLine addressLineType="Town">丸の内</AddressLine><AddressLine addressLineType="Number">1-1</AddressLine></AddressItem>
<AddressItem locationType="Office" preference="True"><FullAddress>無視</FullAddress></AddressItem>
</Address>
<Phone><PhoneItem usage="Private">090-1111-2222</PhoneItem><PhoneItem usage="Official">0800-111-2222</PhoneItem>
<PhoneItem usage="Private" phoneDevice="Fax">03-0000-0000</PhoneItem></Phone>
<Extension>
<ExtensionItem extensionType="Common" name="NamesOfFamily">一郎</ExtensionItem>
<ExtensionItem extensionType="Common" name="NamesOfFamily">二郎</ExtensionItem>
<ExtensionItem extensionType="Common" name="NamesOfFamily">三郎</ExtensionItem>
<ExtensionItem extensionType="Extended" name="X-Suffix12">様</ExtensionItem>
<ExtensionItem extensionType="Extended" name="X-Suffix21">殿</ExtensionItem>
<ExtensionItem extensionType="Common" name="Birthday">1980/05/03</ExtensionItem>
<ExtensionItem extensionType="Common" name="Memo"></ExtensionItem>
<ExtensionItem extensionType="Common" name="Memo">二行目</ExtensionItem>
</Extension>
</ContactXMLItem>
)"_qs;
    // The same item has to be understood with the root's namespace and without it.
    for (bool withNamespace : {true, false}) {
        XmlBook b;
        const QList<ContactXMLItem *> read = b.read(document(item, withNamespace));
        ASSERT_EQ(read.size(), 1) << withNamespace;
        ContactXMLItem *c = read[0];
        EXPECT_EQ(c->lastName(), u"山田"_qs);
        EXPECT_EQ(c->firstName(), u"太郎"_qs);
        EXPECT_EQ(c->firstNamePronunciation(), u"たろう"_qs);
        // "Others" first takes the home address; the later "Home" is not read.
        EXPECT_EQ(c->valueForKey(u"homeAddressLine1"_qs).toString(), u"大阪府大阪市北区"_qs);
        EXPECT_EQ(c->valueForKey(u"officeAddressLine1"_qs).toString(), u"東京都千代田区"_qs);
        EXPECT_EQ(c->valueForKey(u"officeAddressLine2"_qs).toString(), u"丸の内1-1"_qs);
        // Full-width １００－０００５ is stored in plain digits with a plain hyphen.
        EXPECT_EQ(c->valueForKey(u"officePostCode"_qs).toString(), u"100-0005"_qs);
        EXPECT_EQ(c->valueForKey(u"defaultPrintTargetLocation"_qs).toString(), u"会社"_qs);
        auto *home = dynamic_cast<PhoneItem *>(c->toOne(u"homePhoneItems"_qs));
        // No device is given for 090-1111-2222, yet the label is that of a mobile phone, so the
        // number itself decides. 0800-111-2222, checked below, starts with 080 too but must stay
        // an ordinary phone.
        EXPECT_EQ(home->labelAtIndex(0), u"携帯電話"_qs);
        EXPECT_EQ(home->labelAtIndex(1), u"ファクス"_qs);
        EXPECT_EQ(dynamic_cast<PhoneItem *>(c->toOne(u"officePhoneItems"_qs))->labelAtIndex(0), u"電話"_qs);
        auto *joint = dynamic_cast<JointNameItem *>(c->toOne(u"jointNameItems"_qs));
        EXPECT_EQ(joint->valueForKey(u"name3"_qs).toString(), u"三郎"_qs);
        // X-Suffix12 goes to the key with the same two digits, so the number in the name is read
        // whole and not as a single digit.
        EXPECT_EQ(joint->valueForKey(u"honorificName12"_qs).toString(), u"様"_qs);
        // The item holds no print flags at all, and the three family names are then expected to be
        // printed.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(joint->isToPrintAtIndex(k)) << k;
        EXPECT_EQ(c->dateOfBirth().toLocalTime().date(), QDate(1980, 5, 3));
        // Memos by position: an empty one keeps its line.
        EXPECT_EQ(c->valueForKey(u"memoLine2"_qs).toString(), u"二行目"_qs);
    }
    // Four words: last, the two middle ones, first.
    XmlBook b;
    // Here the words are parted by plain spaces, where the item above used an ideographic one.
    const auto four = b.read(document(
        u"<ContactXMLItem><PersonName><PersonNameItem><FullName>A B C D</FullName></PersonNameItem></PersonName></ContactXMLItem>"_qs));
    ASSERT_EQ(four.size(), 1);
    EXPECT_EQ(four[0]->lastName(), u"A"_qs);
    EXPECT_EQ(four[0]->middleName(), u"B C"_qs);
    EXPECT_EQ(four[0]->firstName(), u"D"_qs);
    // Seven print flags of "1": only five are set.
    QString flags = u"<ContactXMLItem><Extension>"_qs;
    // arg() replaces each %1 in the joined literal, so one call numbers both elements and the
    // name: n = 3 gives X-FullName3, 名3 and X-IsFullNamePrint3.
    for (int n = 1; n <= 7; ++n)
        flags += u"<ExtensionItem extensionType=\"Extended\" name=\"X-FullName%1\">名%1</ExtensionItem>"
                 u"<ExtensionItem extensionType=\"Extended\" name=\"X-IsFullNamePrint%1\">1</ExtensionItem>"_qs.arg(n);
    const auto seven = b.read(document(flags + u"</Extension></ContactXMLItem>"_qs));
    ASSERT_EQ(seven.size(), 1);
    auto *joint = dynamic_cast<JointNameItem *>(seven[0]->toOne(u"jointNameItems"_qs));
    int set = 0;
    // Counts the flags that are set without asking which ones.
    for (int k = 0; k < 7; ++k)
        set += joint->isToPrintAtIndex(k) ? 1 : 0;
    EXPECT_EQ(set, 5);
}

TEST(ContactXMLReader, EncodingsDeclaredTrulyOrNot)
{
    // 髙 is the variant form found in the Windows extension of Shift_JIS and not in JIS X 0208, so
    // a decoder limited to the plain set would lose it.
    const QString body = u"<ContactXML><ContactXMLItem><PersonName><PersonNameItem><LastName>髙橋</LastName>"
                         u"</PersonNameItem></PersonName></ContactXMLItem></ContactXML>"_qs;
    // The declared name and the encoding really used are kept apart. The third case declares UTF-8
    // over Shift_JIS bytes, so the reader cannot simply believe the declaration; the first uses a
    // hyphen where the registered name has an underscore.
    struct Case {
        const char *declared;
        vp::Encoding written;
    } cases[] = {{"Shift-JIS", vp::Encoding::ShiftJIS}, {"shift_jis", vp::Encoding::ShiftJIS},
                 {"UTF-8", vp::Encoding::ShiftJIS}, {"UTF-8", vp::Encoding::UTF8}};
    for (const Case &c : cases) {
        XmlBook b;
        const QString text = u"<?xml version=\"1.0\" encoding=\""_qs + QString::fromLatin1(c.declared) + u"\"?>"_qs + body;
        const auto read = b.read(vp::TextEncoding::encode(text, c.written));
        ASSERT_EQ(read.size(), 1) << c.declared;
        EXPECT_EQ(read[0]->lastName(), u"髙橋"_qs) << c.declared;
    }
}

TEST(ContactXMLReader, HostileDocumentsAreRefused)
{
    // Entities nested in entities: a is 10 letters, b is ten times a, c is eight times b, so &c;
    // would grow to 800 letters. Even this modest size must be refused.
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE ContactXML [<!ENTITY a \"aaaaaaaaaa\">"
                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                            "<ContactXML><ContactXMLItem><PersonName><PersonNameItem><LastName>&c;</LastName>"
                            "</PersonNameItem></PersonName></ContactXMLItem></ContactXML>";
    // An entity whose content would come from a local file. The import has to fail instead of
    // putting anything in the last name.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE ContactXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<ContactXML><ContactXMLItem><PersonName><PersonNameItem><LastName>&x;</LastName>"
                                "</PersonNameItem></PersonName></ContactXMLItem></ContactXML>";
    // A hundred elements opened inside the item and none closed.
    QByteArray deep = "<ContactXML><ContactXMLItem>";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    deep += "</ContactXMLItem></ContactXML>";
    // Twenty thousand attributes on the root: the stream reader's check of
    // attribute names against each other is quadratic.
    QByteArray manyAttributes = "<ContactXML";
    // The names a0 to a19999 all differ and the rest is well formed, so no syntax error accounts
    // for the refusal.
    for (int i = 0; i < 20000; ++i)
        manyAttributes += " a" + QByteArray::number(i) + "=\"\"";
    manyAttributes += "><ContactXMLItem><PersonName><PersonNameItem><LastName>x</LastName></PersonNameItem>"
                      "</PersonName></ContactXMLItem></ContactXML>";
    // The short cases are a document cut off, plain text, a well-formed document with another
    // root, and no bytes at all.
    const QByteArray cases[] = {bomb, external, deep, manyAttributes, "<ContactXML><ContactXMLItem>", "not xml at all",
                                "<other/>", QByteArray()};
    for (const QByteArray &bytes : cases) {
        XmlBook b;
        QString message;
        // Asking for the message keeps read() from failing the test. Only the first 60 bytes are
        // printed, as one of the documents is very long.
        EXPECT_TRUE(b.read(bytes, &message).isEmpty()) << bytes.left(60).toStdString();
        EXPECT_FALSE(message.isEmpty()) << bytes.left(60).toStdString();
        // Checks the context as well as the returned list, since a contact made before the error
        // would otherwise stay in the book.
        EXPECT_TRUE(b.context.fetch(u"ContactXMLItem"_qs).isEmpty()) << "a refused document adds nothing";
    }
}

// A document the reader cannot take says so in Japanese with its line: a NUL
// (for which the stream reader's own text names nothing) and a cut end.
TEST(ContactXMLReader, AnUnreadableDocumentNamesItsLineInJapanese)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"a NUL", QByteArray("<?xml version=\"1.0\"?>\n<ContactXML>\n<ContactXMLItem>\0</ContactXMLItem>\n</ContactXML>\n", 84),
         QStringLiteral("XML として読めない内容が 3 行目")},
        {"a cut end", QByteArray("<?xml version=\"1.0\"?>\n<ContactXML>\n<ContactXMLItem>\n"), QStringLiteral("途中で終わっています")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XmlBook b;
        QString message;
        EXPECT_TRUE(b.read(c.bytes, &message).isEmpty());
        // The expected text is a part of the message, so words around it may change.
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    }
}

} // namespace
