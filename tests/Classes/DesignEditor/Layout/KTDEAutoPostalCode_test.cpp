// The postal-code items: the guide boxes on screen only, the frame of print
// type 1, distances, the sender's postcode with its index fallbacks and the
// addressee's individual sender; the sender placeholder item.
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Layout/KTDEAutoSender.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

// Draws postal-code and sender items into small images and checks them in two ways: by counting
// reddish pixels, and by reading the placed characters back from the item's layout array. The
// sender tests first write a list of three senders and a default index to the standard user
// defaults, and the items look their postcodes up there. These defaults are shared state, so a
// test that changes them halfway has to store them again before it relies on the first values.
class PostalItems : public layoutitems::Fixture {
protected:
    static int redPixels(const QImage &img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Black digits fail the red limit and white paper fails the green and blue ones,
                // so neither is counted.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++n;
            }
        return n;
    }
    // Reads the text of the latest layout, so the item has to be drawn first. Entries with kind 0
    // are control entries and carry no character.
    static QString digits(const KTDEAutoLayoutItem &item)
    {
        QString s;
        for (const AtLayData &e : item.autoLayouter().layoutArray())
            if (e.kind)
                s += QChar(char16_t(e.kind));
        return s;
    }
    // Stands for the screen: drawItem gets a View for screen drawing and a null pointer for
    // printing.
    struct View : KTDEDesignViewInterface {};
    // The order matters, since senders are chosen by index: 0 is 100-0001, 1 is 530-0001 (the
    // default) and 2 is 060-0001.
    void senders()
    {
        QVariantList list;
        for (const char *pc : {"100-0001", "530-0001", "060-0001"})
            list << QVariantMap{{QStringLiteral("PostCode"), QString::fromLatin1(pc)}};
        vp::UserDefaults::standard().setObject(list, QStringLiteral("KTSenders"));
        vp::UserDefaults::standard().setObject(1, QStringLiteral("KTDefaultSender"));
    }
};

TEST_F(PostalItems, AFillColourColoursTheDigitsAndNoStrokeIsDrawn)
{
    KTDEAutoPostalCode item;
    // Setting a fill colour is passed on to the font colour, and the style's own fill has to stay
    // as it was.
    const KTDEColorRef before = item.style().fillColor();
    item.style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    EXPECT_EQ(item.fontColor(), vp::Color::fromRGB(1, 0, 0));
    EXPECT_EQ(item.style().fillColor(), before);
    item.style().setFillColor(nullptr); // no colour: the digits keep theirs
    EXPECT_EQ(item.fontColor(), vp::Color::fromRGB(1, 0, 0));
    item.style().setDrawsStroke(true);
    EXPECT_FALSE(item.style().drawsStroke());
    EXPECT_EQ(item.propertyListRepresentation().value(QStringLiteral("DrawsStroke")), QStringLiteral("NO"));
}

TEST_F(PostalItems, GuideBoxesOnScreenOnlyAndFrameWhenPrinted)
{
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("１００－０００１"), QStringLiteral("千代田区"));
    KTDEAutoPostalCode item;
    item.setBounds(QRectF(5, 5, 138, 28));
    item.state().setContactXMLItem(c);
    View view;
    QImage screen(150, 40, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&screen);
        item.drawItem(p, &view, false);
    }
    QImage print(150, 40, QImage::Format_RGB32);
    print.fill(Qt::white);
    {
        QPainter p(&print);
        item.drawItem(p, nullptr, false);
    }
    EXPECT_GT(redPixels(screen), 100);
    EXPECT_EQ(redPixels(print), 0);
    // The contact's code is written with a full-width dash, and only its seven digits reach the
    // layout.
    EXPECT_EQ(digits(item), QStringLiteral("１０００００１"));

    item.setPostCodePrintType(1); // the engine's frame, printed too
    print.fill(Qt::white);
    {
        QPainter p(&print);
        item.drawItem(p, nullptr, false);
    }
    EXPECT_GT(redPixels(print), 100);

    item.setBounds(QRectF(0, 0, KTDEUtil::convertPoint(97.2), 28));
    EXPECT_NEAR(item.distance1(), 2, 1e-9);
    EXPECT_NEAR(item.distance3(), 5.6, 1e-9);

    const QVariantMap plist = item.propertyListRepresentation();
    // A property list without the print type has to load as type 0. The complete list then goes
    // into the same object, which shows that loading replaces the earlier value.
    QVariantMap noType = plist;
    noType.remove(QStringLiteral("AutoPostalCodePrintType"));
    KTDEAutoPostalCode loaded;
    loaded.loadPropertyListRepresentation(noType);
    EXPECT_EQ(loaded.postCodePrintType(), 0);
    loaded.loadPropertyListRepresentation(plist);
    EXPECT_EQ(loaded.postCodePrintType(), 1);
}

TEST_F(PostalItems, SenderIndexFallsBackAndIndividualSendersWin)
{
    senders();
    KTDEAutoSenderPostalCode item;
    item.setBounds(QRectF(0, 0, 80, 16));
    EXPECT_EQ(item.senderID(), 1);
    item.setSenderID(5); // out of range: the default sender
    EXPECT_EQ(item.senderPostCodeForContact(nullptr), QStringLiteral("530-0001"));
    // A negative index falls back to the default sender just as one past the end does.
    item.setSenderID(-3);
    EXPECT_EQ(item.senderPostCodeForContact(nullptr), QStringLiteral("530-0001"));
    item.setSenderID(2);
    EXPECT_EQ(item.senderPostCodeForContact(nullptr), QStringLiteral("060-0001"));
    ContactXMLItem *own = contact(QStringLiteral("自宅"), {}, QStringLiteral("千代田区"));
    // Index 0 is a real choice, not "unset": it wins over the item's own index 2.
    own->setValueForKey(0, QStringLiteral("senderNumber"));
    EXPECT_EQ(item.senderPostCodeForContact(own), QStringLiteral("100-0001"));
    ContactXMLItem *none = contact(QStringLiteral("自宅"), {}, QStringLiteral("千代田区"));
    // With -1 the addressee names no sender, so the item's index 2 applies again.
    none->setValueForKey(-1, QStringLiteral("senderNumber"));
    EXPECT_EQ(item.senderPostCodeForContact(none), QStringLiteral("060-0001"));
    // A default index out of range too: an empty record, no digits.
    vp::UserDefaults::standard().setObject(9, QStringLiteral("KTDefaultSender"));
    // Three senders are stored, so neither the item's 7 nor the default 9 finds a record.
    item.setSenderID(7);
    EXPECT_TRUE(item.senderPostCodeForContact(nullptr).isEmpty());
    // With an empty list even the addressee's valid index 0 has nothing to point at.
    vp::UserDefaults::standard().setObject(QVariantList(), QStringLiteral("KTSenders"));
    EXPECT_TRUE(item.senderPostCodeForContact(own).isEmpty());

    // Puts back the list and the default index that were overwritten above.
    senders();
    item.setSenderID(2);
    QImage img(90, 20, QImage::Format_RGB32);
    QPainter p(&img);
    // The addressee's sender (100-0001) is drawn first. The plain drawItem after it has no contact
    // bound and must show the item's own 060-0001, so nothing of the first drawing may linger.
    item.drawForContact(p, own);
    item.drawItem(p, nullptr, false);
    EXPECT_EQ(digits(item), QStringLiteral("０６００００１"));
}

// Card after card the sender's postcode keeps its layout while the sender
// stays the same, and a card whose addressee has a sender of its own, or
// whose sender record changed, is laid out anew.
TEST_F(PostalItems, EachCardShowsItsAddresseesSenderPostCode)
{
    senders();
    KTDEAutoSenderPostalCode item;
    item.setSenderID(2); // 060-0001
    item.setBounds(QRectF(0, 0, 80, 16));
    ContactXMLItem *plain = contact(QStringLiteral("自宅"), {}, QStringLiteral("港区"));
    ContactXMLItem *plainToo = contact(QStringLiteral("自宅"), {}, QStringLiteral("中央区"));
    ContactXMLItem *own = contact(QStringLiteral("自宅"), {}, QStringLiteral("千代田区"));
    own->setValueForKey(0, QStringLiteral("senderNumber")); // 100-0001
    QImage img(90, 20, QImage::Format_RGB32);
    QPainter p(&img);
    const QString sapporo = QStringLiteral("０６００００１"), tokyo = QStringLiteral("１０００００１");
    // The order covers a change of sender in both directions, two different addressees in a row
    // with the same sender, and the same addressee twice running.
    const struct {
        ContactXMLItem *addressee;
        QString shown;
    } cards[] = {{plain, sapporo}, {own, tokyo}, {plainToo, sapporo}, {plain, sapporo}, {own, tokyo}, {own, tokyo}};
    for (const auto &card : cards) {
        item.state().setContactXMLItem(card.addressee);
        item.drawItem(p, nullptr, false);
        item.state().setContactXMLItem(nullptr); // as a print run unbinds after each card
        EXPECT_EQ(digits(item), card.shown);
    }
    // The sender record itself changes between two cards.
    QVariantList list = vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders"));
    // Only the record at index 2 changes. The item still points at that index and the card is one
    // drawn before, so a layout remembered by index or addressee alone would show the old digits.
    list[2] = QVariantMap{{QStringLiteral("PostCode"), QStringLiteral("900-0001")}};
    vp::UserDefaults::standard().setObject(list, QStringLiteral("KTSenders"));
    item.state().setContactXMLItem(plain);
    item.drawItem(p, nullptr, false);
    EXPECT_EQ(digits(item), QStringLiteral("９０００００１"));
}

TEST_F(PostalItems, SenderPlaceholder)
{
    KTDEAutoSender item;
    item.setContents(QStringLiteral("stored text"));
    item.setBounds(QRectF(0, 0, 100, 40));
    item.setValueForKey(QStringLiteral("山田"), QStringLiteral("senderName"));
    EXPECT_EQ(item.valueForKey(QStringLiteral("senderName")).toString(), QStringLiteral("山田"));
    QImage img(110, 50, QImage::Format_RGB32);
    QPainter p(&img);
    item.drawInView(p, nullptr, false);
    // The text stored at the start does not show: once drawn, the item's contents read as the
    // placeholder.
    EXPECT_EQ(item.contents(), QStringLiteral("Sashidashinin"));
    item.makeNaturalSize();
    // The natural size may not be narrower than the item's minimum.
    EXPECT_GE(item.bounds().width(), item.minSize().width());
    auto copy = item.copy();
    // copy() returns a pointer to a more general type, so the cast also checks that the copy is
    // still a sender item.
    EXPECT_EQ(dynamic_cast<KTDEAutoSender *>(copy.get())->contents(), QStringLiteral("Sashidashinin"));
}

} // namespace
