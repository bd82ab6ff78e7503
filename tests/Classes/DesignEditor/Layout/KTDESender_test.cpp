// The sender block item: which sender is printed, the buffer filled from a
// sender record, the settings' stored form, and the block drawn into a PDF
// and read back (postcode, address, name and contact lines inside the item,
// in writing order).
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/Layout/KTDENameText.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QImage>
#include <QPainter>

namespace {

// A stored sender record. Contacts and joint names fill only slots 2 and 4, so a test can see
// whether the gaps at 1 and 3 are closed up.
QVariantMap sender(const QString &last, const QString &postCode)
{
    return {{QStringLiteral("LastName"), last},
            {QStringLiteral("FirstName"), QStringLiteral("花子")},
            {QStringLiteral("LastNamePronunciation"), QStringLiteral("やまだ")},
            {QStringLiteral("FirstNamePronunciation"), QStringLiteral("はなこ")},
            {QStringLiteral("PostCode"), postCode},
            {QStringLiteral("Address1"), QStringLiteral("東京都千代田区丸の内1-1-1")},
            {QStringLiteral("Address2"), QStringLiteral("丸の内ビル5階")},
            {QStringLiteral("Contact2"), QStringLiteral("03-1234-5678")},
            {QStringLiteral("ContactTitle2"), QStringLiteral("電話")},
            {QStringLiteral("Contact4"), QStringLiteral("taro@example.jp")},
            {QStringLiteral("ContactTitle4"), QStringLiteral("メール")},
            {QStringLiteral("JointName2"), QStringLiteral("一郎")},
            {QStringLiteral("Continuation2"), QStringLiteral("長男")},
            {QStringLiteral("JointNamePronunciation2"), QStringLiteral("いちろう")},
            {QStringLiteral("JointName4"), QStringLiteral("次郎")},
            {QStringLiteral("Continuation4"), QStringLiteral("次男")},
            {QStringLiteral("JointNamePronunciation4"), QStringLiteral("じろう")},
            {QStringLiteral("CompanyName"), QStringLiteral("山田商事")}};
}

class Sender : public layoutitems::Fixture {
protected:
    void SetUp() override
    {
        // The base set-up points the defaults at this test's own directory and resets them, so it
        // has to run before the sender list is written.
        Fixture::SetUp();
        vp::UserDefaults::standard().setObject(
            QVariantList{sender(QStringLiteral("山田"), QStringLiteral("100-0005")),
                         sender(QStringLiteral("鈴木"), QStringLiteral("530-0001")),
                         sender(QStringLiteral("佐藤"), QStringLiteral("060-0001"))},
            QStringLiteral("KTSenders"));
        // An index into the list above, counted from 0, so 2 makes the third record (佐藤) the
        // default.
        vp::UserDefaults::standard().setObject(2, QStringLiteral("KTDefaultSender"));
    }
};

TEST_F(Sender, WhichSenderIsPrinted)
{
    // No sender has been chosen on the new item, so it reports the stored default, 2.
    KTDESender item;
    EXPECT_EQ(item.senderID(), 2);
    // A negative number is no choice of sender, and the item still answers 2 afterwards.
    item.setSenderID(-1);
    EXPECT_EQ(item.senderID(), 2);
    // Zero is a real choice, the first record, and must not be taken for "not set".
    item.setSenderID(0);
    EXPECT_EQ(item.cachedSender().value(QStringLiteral("LastName")).toString(), QStringLiteral("山田"));
    ContactXMLItem *own = contact(QStringLiteral("自宅"), {}, QStringLiteral("港区"));
    // A number on the contact goes before the item's own sender: index 1 is 鈴木, although the item
    // is set to 0.
    own->setValueForKey(1, QStringLiteral("senderNumber"));
    EXPECT_EQ(item.senderRecordForContact(own).value(QStringLiteral("LastName")).toString(), QStringLiteral("鈴木"));
    own->setValueForKey(9, QStringLiteral("senderNumber")); // past the list: the item's own
    EXPECT_EQ(item.senderRecordForContact(own).value(QStringLiteral("LastName")).toString(), QStringLiteral("山田"));
    // Without a contact there is no number to look up, so the item's own sender answers.
    EXPECT_EQ(item.senderRecordForContact(nullptr).value(QStringLiteral("LastName")).toString(), QStringLiteral("山田"));
}

// Printing one card per addressee keeps the block laid out for the card
// before while the sender record stays the same; a card whose addressee
// has another sender, or whose sender record changed, is laid out anew.
TEST_F(Sender, EachCardShowsItsAddresseesSender)
{
    KTDESender item;
    item.setSenderID(0); // 山田
    item.setBounds(QRectF(0, 0, 240, 150));
    ContactXMLItem *plain = contact(QStringLiteral("自宅"), {}, QStringLiteral("港区"));
    ContactXMLItem *plainToo = contact(QStringLiteral("自宅"), {}, QStringLiteral("中央区"));
    ContactXMLItem *own = contact(QStringLiteral("自宅"), {}, QStringLiteral("千代田区"));
    own->setValueForKey(1, QStringLiteral("senderNumber")); // 鈴木
    QImage img(250, 160, QImage::Format_RGB32);
    QPainter p(&img);
    // The text the layouter holds at the moment: the kind of an entry is the code unit of its
    // character, and entries with kind 0 carry none and are skipped. It is read after a draw, so
    // it shows what that draw laid out or kept.
    const auto placed = [&] {
        QString s;
        for (const AtLayData &e : item.autoLayouter().layoutArray())
            if (e.kind)
                s += QChar(char16_t(e.kind));
        return s;
    };
    const QString yamada = QStringLiteral("山田花子"), suzuki = QStringLiteral("鈴木花子");
    // The order covers each kind of change: to the contact's own sender and back, another
    // addressee with the same sender (own to plainToo changes it, plainToo to plain does not), and
    // the same card twice in a row.
    const struct {
        ContactXMLItem *addressee;
        QString shown, notShown;
    } cards[] = {{plain, yamada, suzuki}, {own, suzuki, yamada}, {plainToo, yamada, suzuki},
                 {plain, yamada, suzuki}, {own, suzuki, yamada}, {own, suzuki, yamada}};
    for (const auto &card : cards) {
        // The addressee has to be bound before the draw, since the draw takes the sender number
        // from the bound contact.
        item.state().setContactXMLItem(card.addressee);
        item.drawItem(p, nullptr, false);
        item.state().setContactXMLItem(nullptr); // as a print run unbinds after each card
        EXPECT_TRUE(placed().contains(card.shown)) << qPrintable(placed());
        // Looking for the other name as well catches a block left over from the card before, which
        // would still draw without any error.
        EXPECT_FALSE(placed().contains(card.notShown)) << qPrintable(placed());
    }
    // The individual sender's record changes between two of its cards.
    vp::UserDefaults::standard().setObject(
        QVariantList{sender(QStringLiteral("山田"), QStringLiteral("100-0005")),
                     sender(QStringLiteral("高橋"), QStringLiteral("530-0001"))},
        QStringLiteral("KTSenders"));
    // The contact and its sender number 1 are the same as on the last card; only the record at
    // that index differs. A kept block must therefore be compared by the record's content, not by
    // the contact or the index.
    item.state().setContactXMLItem(own);
    item.drawItem(p, nullptr, false);
    EXPECT_TRUE(placed().contains(QStringLiteral("高橋花子"))) << qPrintable(placed());
    EXPECT_FALSE(placed().contains(suzuki)) << qPrintable(placed());
}

// Checks the text buffer alone, without a layout: how names, joint names and contact lines are
// packed from the record's numbered keys.
TEST_F(Sender, BufferFromARecord)
{
    KTDESender item;
    AtLayChar b;
    QVariantMap r = sender(QStringLiteral("山田"), QStringLiteral("100-0005"));
    // An empty first name leaves the separating space behind, so the name becomes the last name
    // and one space.
    r.insert(QStringLiteral("FirstName"), QString());
    item.fillBuffer(b, r);
    EXPECT_EQ(b.name, QStringLiteral("山田 "));
    // The record still holds the reading はなこ, but it is dropped along with the empty first name.
    // Only the last name's reading and the space remain.
    EXPECT_EQ(b.nameKana, QStringLiteral("やまだ "));
    using namespace KTDENameText;
    // Each joint name is packed as name, honorific mark, relation, reading mark, reading. An entry
    // end stands between entries but not after the last, where the count mark and the number of
    // entries follow. The two filled slots give two entries and the count 2, with nothing for the
    // empty slots.
    EXPECT_EQ(b.renmei, QStringLiteral("一郎") + QChar(kHonorificMark) + QStringLiteral("長男") + QChar(kReadingMark) +
                            QStringLiteral("いちろう") + QChar(kEntryEnd) + QStringLiteral("次郎") + QChar(kHonorificMark) +
                            QStringLiteral("次男") + QChar(kReadingMark) + QStringLiteral("じろう") + QChar(kCountMark) +
                            QStringLiteral("2"));
    // Contact lines are closed up as well: slot 2 of the record lands at index 0 and slot 4 at
    // index 1.
    EXPECT_EQ(b.tel[0].text, QStringLiteral("03-1234-5678"));
    EXPECT_EQ(b.tel[1].title, QStringLiteral("メール"));
    EXPECT_TRUE(b.tel[2].text.isEmpty());
    // The arrangement is filled in even for a line that has no text.
    EXPECT_EQ(b.tel[2].sideArrange, 2);
    EXPECT_EQ(b.kaisha, QStringLiteral("山田商事"));
    item.setSetting(QStringLiteral("isPrintOrganizationLayout1"), false);
    // A fresh buffer, so that the empty company name comes from the setting and not from what an
    // earlier fill left.
    AtLayChar c;
    item.fillBuffer(c, r);
    EXPECT_TRUE(c.kaisha.isEmpty());
}

TEST_F(Sender, StoredSettings)
{
    KTDESender item;
    // Pins the number of stored settings at 49 keys and one more, so adding or removing a key has
    // to be followed here.
    EXPECT_EQ(KTDESender::settingKeys().size() + 1, 50);
    item.setSetting(QStringLiteral("senderLayout1"), 2);
    // Above the upper limit on purpose: 500 is held at 99 as soon as it is set, which the check
    // before saving shows.
    item.setSetting(QStringLiteral("organizationNameThreshold"), 500);
    item.setSetting(QStringLiteral("detailFontSizeContact"), 80);
    item.setVertical(true);
    item.setSenderID(1);
    EXPECT_EQ(item.setting(QStringLiteral("organizationNameThreshold")).toLongLong(), 99);
    // The list goes through the general loader, which picks the class from the stored form. The
    // cast gives null if it made another kind of item, and the loaded pointer keeps ownership
    // while s only borrows.
    auto loaded = KTDEObjectPlist::itemFromPropertyList(item.propertyListRepresentation());
    auto *s = dynamic_cast<KTDESender *>(loaded.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->senderID(), 1);
    EXPECT_TRUE(s->isVertical());
    EXPECT_EQ(s->setting(QStringLiteral("senderLayout1")).toLongLong(), 2);
    // The same value seen through the other interface: the setting detailFontSizeContact is the
    // detail size of part 3.
    EXPECT_EQ(s->partDetailSize(3), 80);
    // The font was never set on the item, so this checks that a default also comes back unchanged.
    EXPECT_EQ(s->partFontName(2), item.partFontName(2));
}

TEST_F(Sender, PartFontsColoursAndSizesTogether)
{
    KTDESender item;
    EXPECT_EQ(item.allDetailFontSize(), 100);
    item.setPartDetailSize(2, 90);
    // Minus one stands for "the parts differ": part 2 is at 90 while the others are still at 100.
    EXPECT_EQ(item.allDetailFontSize(), -1);
    item.setAllDetailFontSize(80);
    EXPECT_EQ(item.allDetailFontSize(), 80);
    EXPECT_EQ(item.partDetailSize(3), 80);

    const QString font = item.partFontName(1);
    item.setAllFontName(font);
    EXPECT_EQ(item.allFontName(), font);
    item.setPartFontName(0, item.partFontName(0)); // unchanged
    // With all parts sharing one font, the postcode's font goes to every part;
    // the name's font stays the name's.
    item.setSetting(QStringLiteral("isAllFontAttribute"), true);
    // This font has to differ from the one set on all parts above; otherwise the common font name
    // would not turn empty further down.
    const QString other = KTDEFonts::systemFontOfSize(12).postScriptName();
    item.setPartFontName(2, other);
    EXPECT_EQ(item.partFontName(2), other);
    EXPECT_EQ(item.partFontName(0), font);
    // The name still has the old font while the other parts have the new one, so there is no
    // common font to report.
    EXPECT_TRUE(item.allFontName().isEmpty());
    item.setPartFontName(0, other);
    // Only the name's font was changed here, so a common font now also proves that the earlier
    // call on part 2 reached parts 1 and 3.
    EXPECT_EQ(item.allFontName(), other);

    const vp::Color red = vp::Color::fromRGB(1, 0, 0);
    item.setPartFontColor(1, red);
    // One red part among others of another colour leaves no common colour, given as an empty
    // optional.
    EXPECT_FALSE(item.allFontColor().has_value());
    item.setAllFontColor(red);
    ASSERT_TRUE(item.allFontColor().has_value());
    EXPECT_TRUE(*item.allFontColor() == red);
    EXPECT_EQ(item.partFontName(3), other) << "a colour keeps the part's font";
    // Both survive the stored form.
    auto loaded = KTDEObjectPlist::itemFromPropertyList(item.propertyListRepresentation());
    auto *s = dynamic_cast<KTDESender *>(loaded.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->allDetailFontSize(), 80);
    ASSERT_TRUE(s->allFontColor().has_value());
    EXPECT_TRUE(*s->allFontColor() == red);
}

TEST_F(Sender, BlockReadsBackFromPdf)
{
    for (bool vertical : {true, false})
        for (qint64 pattern : {0, 1, 2, 3}) {
            KTDESender item;
            item.setSenderID(0);
            item.setVertical(vertical);
            item.setSetting(QStringLiteral("senderLayout1"), pattern);
            item.setSetting(QStringLiteral("isPostCodePlaced"), false);
            // With the mark switched on the block prints 〒, one of the characters looked for
            // below.
            item.setSetting(QStringLiteral("isPostCodeMark"), true);
            // Tall and narrow for vertical writing, wide and low for horizontal. Both boxes fit
            // the page of about 283 by 420 points: the tall one ends at y 380, the wide one at x
            // 260.
            item.setBounds(vertical ? QRectF(20, 40, 120, 340) : QRectF(20, 40, 240, 150));
            bool read = false;
            const QString all = layoutitems::drawItemAndReadInside(
                item, 4, QStringLiteral("pattern %1%2").arg(pattern).arg(vertical ? " vertical" : ""), &read);
            // Skipping returns from the whole test, so the first combination decides for all
            // eight.
            if (!read)
                GTEST_SKIP() << "pdftotext is not installed";
            // Single characters are looked for, because vertical text may come back one character
            // at a time and the order of the words depends on the reader.
            for (const QString &part : {QStringLiteral("山"), QStringLiteral("花"), QStringLiteral("千"),
                                        QStringLiteral("〒"), QStringLiteral("電")})
                EXPECT_TRUE(all.contains(part)) << qPrintable(part) << " in " << qPrintable(all) << " pattern " << pattern;
        }
}

TEST_F(Sender, ReadingsRelationsAndArrangedContactsReadBackFromPdf)
{
    for (bool vertical : {true, false})
        for (bool join : {false, true}) {
            KTDESender item;
            item.setSenderID(0);
            item.setVertical(vertical);
            item.setSetting(QStringLiteral("isPrintPronunciation"), true);
            item.setSetting(QStringLiteral("isPrintfamilyRelation"), true);
            item.setSetting(QStringLiteral("isContactLine12Join"), join);
            item.setSetting(QStringLiteral("isSideArrange2"), !join);
            item.setBounds(vertical ? QRectF(20, 40, 160, 340) : QRectF(20, 40, 240, 170));
            bool read = false;
            const QString all = layoutitems::drawItemAndReadInside(
                item, 4, QStringLiteral("%1%2").arg(vertical ? "vertical" : "").arg(join ? " joined" : ""), &read);
            if (!read)
                GTEST_SKIP() << "pdftotext is not installed";
            // The readings of the name and a joint name, a relation, both contact lines.
            QStringList expected{QStringLiteral("や"), QStringLiteral("は"), QStringLiteral("い"), QStringLiteral("長"),
                                 QStringLiteral("電")};
            // Contact 2 (the phone) set across its column keeps its own characters.
            expected << (vertical && !join ? QStringLiteral("03-1234-5678") : QStringLiteral("メ"));
            for (const QString &part : expected)
                EXPECT_TRUE(all.contains(part)) << qPrintable(part) << " in " << qPrintable(all)
                                                << (vertical ? " vertical" : "") << (join ? " joined" : "");
        }
}

TEST_F(Sender, HostileRecordsDrawSomething)
{
    // Two hundred characters, then a right-to-left embedding mark that is never closed and an
    // emoji that takes two code units; the postcode has full-width digits and a full-width hyphen.
    QVariantMap r = sender(QString(200, QChar(u'長')) + QStringLiteral("\u202B😀"), QStringLiteral("１２３－４５６７８９"));
    r.insert(QStringLiteral("Contact1"), QString(300, QLatin1Char('9')));
    vp::UserDefaults::standard().setObject(QVariantList{r}, QStringLiteral("KTSenders"));
    // The list now has a single record, so the default of 2 from the set-up would point past its
    // end.
    vp::UserDefaults::standard().setObject(0, QStringLiteral("KTDefaultSender"));
    KTDESender item;
    item.getSenderData();
    QImage img(300, 400, QImage::Format_ARGB32);
    QPainter p(&img);
    // An ordinary box, one too small for any character, and one wide but only 20 high; each is
    // drawn with six patterns in both directions, 36 draws in all.
    for (const QRectF &b : {QRectF(0, 0, 200, 300), QRectF(0, 0, 2, 2), QRectF(0, 0, 300, 20)})
        for (qint64 pattern : {0, 1, 2, 3, 4, 9})
            for (bool v : {false, true}) {
                item.setBounds(b);
                item.setVertical(v);
                item.setSetting(QStringLiteral("senderLayout1"), pattern);
                item.setSetting(QStringLiteral("postCodeType"), v ? 1 : 0);
                item.setSetting(QStringLiteral("isPostCodePlaced"), false);
                // What is drawn is not compared here; the draw only has to return without
                // throwing.
                EXPECT_NO_THROW(item.drawItem(p, nullptr, false));
            }
}

} // namespace
