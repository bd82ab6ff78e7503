// The recipient address item: contact fields by print location, drawing into
// a PDF read back character by character, the stored form and undo.
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "LayoutItemsTestSupport.h"
#include "Platform/Foundation/UndoManager.h"

namespace {

using layoutitems::Fixture;

class AutoAddress : public Fixture {};

TEST_F(AutoAddress, VerticalColumnsRightToLeftTopToBottom)
{
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("100-0005"),
                                QStringLiteral("東京都千代田区丸の内一丁目"), QStringLiteral("丸の内ビルディング十五階"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(120, 40, 90, 320));
    item.setVertical(true);
    item.state().setContactXMLItem(c);
    // The page is 100 x 148 mm in points: 100 / 25.4 * 72 = 283.46 and 148 / 25.4 * 72 = 419.53.
    const auto pages = layoutitems::drawPagesAndRead(
        QSizeF(283.46, 419.53), 1, [&](QPainter &p, int) { item.drawItem(p, nullptr, false); },
        qEnvironmentVariable("VP_KEEP_PDF"));
    // An empty result means that the PDF could not be read back, so the test is skipped rather
    // than failed. GTEST_SKIP returns from the test, which also protects the first() calls below.
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QString all;
    for (const auto &w : pages.first())
        all += w.text;
    EXPECT_TRUE(all.contains(QStringLiteral("千")));
    // Every character lies inside the item; characters of one line share a
    // column and follow top to bottom; line 2 stands left of line 1.
    const QString line1 = QStringLiteral("東京都千代田区丸の内一丁目");
    QList<QRectF> boxes1, boxes2;
    for (const auto &w : pages.first()) {
        EXPECT_TRUE(item.bounds().adjusted(-2, -2, 2, 2).contains(w.box.center())) << qPrintable(w.text);
        (w.box.center().x() > item.bounds().center().x() ? boxes1 : boxes2).append(w.box);
    }
    ASSERT_FALSE(boxes1.isEmpty());
    ASSERT_FALSE(boxes2.isEmpty());
    // Each top may lie at most 0.5 above the one before, which absorbs small differences between
    // glyph boxes. The check relies on the boxes arriving in reading order.
    for (int i = 1; i < boxes1.size(); ++i)
        EXPECT_GE(boxes1[i].top(), boxes1[i - 1].top() - 0.5);
    EXPECT_LT(boxes2.first().center().x(), boxes1.first().center().x());
}

TEST_F(AutoAddress, FallbackFontCharactersStayInTheTextLayer)
{
    // 髙, ☎ and 〠 are missing from the item's font: they are drawn from
    // fallback faces, and the PDF must still carry them as text.
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("100-0005"), QStringLiteral("東京都髙橋☎♨〠﨑一丁目"));
    // Both directions are drawn, each in a box that is long in its own writing direction, so the
    // text has room either way.
    for (bool vertical : {true, false}) {
        KTDEAutoAddress item;
        item.setBounds(vertical ? QRectF(120, 40, 90, 320) : QRectF(20, 40, 240, 90));
        item.setVertical(vertical);
        item.state().setContactXMLItem(c);
        bool read = false;
        const QString all = layoutitems::drawItemAndReadInside(item, 2, QStringLiteral("fallback"), &read);
        if (!read)
            GTEST_SKIP() << "pdftotext is not installed";
        // The whole address is searched as one string, so a character that is missing, replaced or
        // out of order fails the test.
        EXPECT_TRUE(all.contains(QStringLiteral("東京都髙橋☎♨〠﨑一丁目"))) << qPrintable(all);
    }
}

TEST_F(AutoAddress, LocationChoosesTheLines)
{
    ContactXMLItem *c = contact(QStringLiteral("会社"), {}, {}, QStringLiteral("二行目だけ"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(0, 0, 90, 300));
    item.state().setContactXMLItem(c);
    QImage img(100, 310, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    item.drawItem(p, nullptr, false);
    // An empty line 1 places nothing, even with a line 2.
    EXPECT_TRUE(item.autoLayouter().layoutArray().empty());

    ContactXMLItem *none = contact(QStringLiteral("不明"), {}, QStringLiteral("東京都"));
    item.state().setContactXMLItem(none);
    item.drawItem(p, nullptr, false);
    EXPECT_TRUE(item.autoLayouter().layoutArray().empty());
}

TEST_F(AutoAddress, SeparatorsInFieldsCannotSplitTheLayout)
{
    // The directional control characters stand between, and at the end of, the visible ones. If
    // the layout took them for its own marks, the address would fall into several pieces.
    ContactXMLItem *c = contact(QStringLiteral("自宅"), {}, QStringLiteral("港区\u202B芝\u202C公園\u202A"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(0, 0, 300, 60));
    item.state().setContactXMLItem(c);
    QImage img(310, 70, QImage::Format_ARGB32);
    QPainter p(&img);
    item.drawItem(p, nullptr, false);
    QString placed;
    // An entry's kind holds the character's UTF-16 unit. Entries with kind 0 carry no character
    // and are skipped.
    for (const AtLayData &e : item.autoLayouter().layoutArray())
        if (e.kind)
            placed += QChar(char16_t(e.kind));
    // The five visible characters remain in their order, and none of the three control characters
    // is placed.
    EXPECT_EQ(placed, QStringLiteral("港区芝公園"));
}

TEST_F(AutoAddress, StoredFormRoundTripAndUndo)
{
    KTDEAutoAddress item;
    item.setBounds(QRectF(10, 20, 90, 300));
    item.setVertical(true);
    // The three conversion types get different values, so two keys exchanged in saving or loading
    // would show up below.
    item.setAddress1ConvertType(1);
    item.setAddress2ConvertType(2);
    item.setAddress3ConvertType(3);
    item.setHyphenConvertType(2);
    item.setPlexNumberHyphen(true);
    item.setPrefectureDisplay(true);
    item.setAddress23Size(2);
    item.setDetailFontSize(120);
    item.setFontName(QStringLiteral("IPAMincho"));
    item.setContents(QStringLiteral("宛名住所"));
    const QVariantMap plist = item.propertyListRepresentation();
    // The key names are checked literally because they are the stored form: renaming one would
    // leave documents saved earlier without that value.
    for (const char *k : {"AutoAddress", "AutoAddressIsVertical", "AutoAddressFontAttr", "AutoAddressFontSize",
                          "AutoAddressDistance1", "AutoAddressDistance2", "AutoAddressAddress1ConvertType",
                          "AutoAddressAddress2ConvertType", "AutoAddressAddress3ConvertType",
                          "AutoAddressHyphenConvertType", "AutoAddressIsPlexNumberHyphen",
                          "AutoAddressIsPrefectureDisplay", "AutoAddressAddress23Size"})
        EXPECT_TRUE(plist.contains(QString::fromLatin1(k))) << k;

    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    ASSERT_TRUE(loaded);
    // The class is chosen from the list itself, so the cast checks that the right kind of item was
    // created.
    auto *a = dynamic_cast<KTDEAutoAddress *>(loaded.get());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVertical());
    EXPECT_EQ(a->address1ConvertType(), 1);
    EXPECT_EQ(a->address2ConvertType(), 2);
    EXPECT_EQ(a->address3ConvertType(), 3);
    EXPECT_EQ(a->hyphenConvertType(), 2);
    EXPECT_TRUE(a->isPlexNumberHyphen());
    EXPECT_TRUE(a->isPrefectureDisplay());
    EXPECT_EQ(a->address23Size(), 2);
    EXPECT_EQ(a->detailFontSize(), 120);
    EXPECT_EQ(a->fontName(), QStringLiteral("IPAMincho"));
    EXPECT_EQ(a->contents(), QStringLiteral("宛名住所"));

    // Damaged values are not used: the defaults stay.
    QVariantMap damaged = plist;
    // A conversion type is not read from bytes that are no archive, and the text "YES" is not
    // accepted as a boolean. The rest of the list stays intact.
    damaged.insert(QStringLiteral("AutoAddressAddress1ConvertType"), QByteArray("not an archive"));
    damaged.insert(QStringLiteral("AutoAddressIsVertical"), QStringLiteral("YES"));
    KTDEAutoAddress b;
    b.loadPropertyListRepresentation(damaged);
    // The list was saved with type 1 and vertical writing, so 0 and false can only be the defaults
    // of the fresh item.
    EXPECT_EQ(b.address1ConvertType(), 0);
    EXPECT_FALSE(b.isVertical());
}

TEST_F(AutoAddress, UndoRestoresTheNotationAndRelaysOut)
{
    KTDEDocument doc;
    doc.printSettings().setDocumentSize(QSizeF(283.46, 419.53));
    // Changes are grouped by event, and processEndOfEvent closes the open group in place of a
    // running event loop.
    doc.undoManager()->setGroupsByEvent(true);
    auto item = std::make_shared<KTDEAutoAddress>();
    item->setBounds(QRectF(0, 0, 300, 60));
    doc.insertGraphicAtIndex(item, 0);
    // Closing the group here separates the insertion from the later change. Otherwise one undo
    // would take both back, and the item would leave the document.
    doc.undoManager()->processEndOfEvent();
    item->state().setContactXMLItem(contact(QStringLiteral("自宅"), {}, QStringLiteral("港区芝公園4-2-8")));
    QImage img(310, 70, QImage::Format_ARGB32);
    QPainter p(&img);
    item->drawItem(p, nullptr, false);
    // Drawing performs the pending layout and clears the flag, so the flag seen after the next
    // setter comes from that setter.
    EXPECT_FALSE(item->needsLayout());
    item->setAddress1ConvertType(KTDEAutoAddress::KTDEConvertNumberTypeConvertKanjiType2);
    EXPECT_TRUE(item->needsLayout());
    item->drawItem(p, nullptr, false);
    QString placed;
    for (const AtLayData &e : item->autoLayouter().layoutArray())
        if (e.kind)
            placed += QChar(char16_t(e.kind));
    // "4-2-8" becomes kanji digits joined by full-width hyphens. The layout was therefore really
    // made again, not just marked for it.
    EXPECT_EQ(placed, QStringLiteral("港区芝公園四－二－八"));
    doc.undoManager()->processEndOfEvent();
    doc.undoManager()->undo();
    EXPECT_EQ(item->address1ConvertType(), 0);
    // Undo has to invalidate the layout just as the setter does, or the item would go on showing
    // the kanji digits.
    EXPECT_TRUE(item->needsLayout());
    // The maximum size is the document size set at the top, not a fixed value of the item.
    EXPECT_EQ(item->maxSize(), QSizeF(283.46, 419.53));
}

TEST_F(AutoAddress, NewBoundsAreNeverBelowTheMinimum)
{
    KTDEAutoAddress item;
    item.setBounds(QRectF(0, 0, 0.1, 50));
    // The width of 0.1 is raised to the minimum when the bounds are set, so callers may pass
    // smaller ones.
    EXPECT_GE(item.bounds().width(), item.minSize().width());
    item.makeNaturalSize(); // no contents: the minimum size
    EXPECT_EQ(item.bounds().size(), item.minSize());
    item.setContents(QStringLiteral("宛名の住所"));
    item.makeNaturalSize();
    EXPECT_GT(item.bounds().width(), 20);
    EXPECT_GT(item.bounds().height(), 5);
}

TEST_F(AutoAddress, DrawForContactLeavesTheLiveItemAlone)
{
    // The two addresses differ in length, ten characters against six, so a layout of the second
    // contact left in the item would change the count compared below.
    ContactXMLItem *a = contact(QStringLiteral("自宅"), {}, QStringLiteral("大阪府大阪市北区梅田"));
    ContactXMLItem *b = contact(QStringLiteral("自宅"), {}, QStringLiteral("京都府京都市"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(0, 0, 300, 60));
    item.state().setContactXMLItem(a);
    QImage img(310, 70, QImage::Format_ARGB32);
    QPainter p(&img);
    item.drawItem(p, nullptr, false);
    const size_t before = item.autoLayouter().layoutArray().size();
    // The other contact is drawn through the same item, yet its own layout and contact must stay,
    // since the item may still be shown with them.
    item.drawForContact(p, b);
    EXPECT_EQ(item.autoLayouter().layoutArray().size(), before);
    EXPECT_EQ(item.state().contactXMLItem(), a);
}

// What the canvas and the picture exports see: the address drawn into a
// raster image leaves ink inside the item.
TEST_F(AutoAddress, DrawsItsLinesIntoARasterImage)
{
    ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("100-0005"),
                                QStringLiteral("東京都千代田区丸の内一丁目"), QStringLiteral("丸の内ビル"));
    KTDEAutoAddress item;
    item.setBounds(QRectF(10, 10, 90, 300));
    item.setVertical(true);
    item.state().setContactXMLItem(c);
    QImage img(120, 330, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        item.drawItem(p, nullptr, false);
    }
    // The bounds are rounded outwards to whole pixels and widened by 2, which leaves room for
    // glyph edges that overhang slightly.
    const QRect inside = item.bounds().toAlignedRect().adjusted(-2, -2, 2, 2);
    int ink = 0, outside = 0;
    // Only pixels darker than mid-grey count, so faint smoothed edges are ignored. The conditional
    // picks which of the two counters is raised.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++(inside.contains(x, y) ? ink : outside);
    // The limit only demands clearly visible text, not an exact amount, because the number of dark
    // pixels depends on the font and its rendering.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(outside, 0);
}

} // namespace
