// The single-field item: field texts by identifier with their notations,
// the shrink-to-fit size, the stored form.
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "JointNameItem.h"
#include "LayoutItemsTestSupport.h"

#include "Platform/Graphics/AttributedString.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace {

using namespace KTDESubitemText;

class Subitem : public layoutitems::Fixture {
protected:
    // A contact printed at home that also has a company and an office postcode, so home and office
    // fields can be told apart. The home postcode has nine digits, more than the seven of the
    // usual form, to show where it is cut.
    ContactXMLItem *person()
    {
        ContactXMLItem *c = contact(QStringLiteral("自宅"), QStringLiteral("123456789"), QStringLiteral("1丁目15番地2号"),
                                    QStringLiteral("山田ビル"));
        c->setValueForKey(QStringLiteral("山田"), QStringLiteral("lastName"));
        c->setValueForKey(QStringLiteral("太郎"), QStringLiteral("firstName"));
        c->setValueForKey(QString(QLatin1String("")), QStringLiteral("honorificName"));
        c->setValueForKey(QStringLiteral("（株）山田商事"), QStringLiteral("organizationName"));
        c->setValueForKey(QStringLiteral("123-4567"), QStringLiteral("officePostCode"));
        return c;
    }
    // Calls compose with fixed honorifics: the first of the three is the one added to a person,
    // the second the one added to an organization.
    QString text(qint64 id, const ContactXMLItem *c, KTDESubitemNotations n = {}, bool addName = false,
                 const QString &name = QStringLiteral("電話"))
    {
        return compose(id, c, n, {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿")}, addName, name);
    }
};

TEST_F(Subitem, FieldTexts)
{
    ContactXMLItem *c = person();
    KTDESubitemNotations autoHon;
    autoHon.isAutoHonorific = true;
    // The last and first names are joined by one space, and no honorific is added for this
    // identifier.
    EXPECT_EQ(text(1000, c), QStringLiteral("山田 太郎"));
    EXPECT_EQ(text(1010, c, autoHon), QStringLiteral("山田 太郎 様"));
    EXPECT_EQ(text(1013, c, autoHon), QString()); // present but empty
    EXPECT_EQ(text(3007, c, autoHon), QStringLiteral("（株）山田商事 御中"));
    EXPECT_EQ(text(3012, c, autoHon), QString());
    KTDESubitemNotations convert;
    convert.isOrganizationNameConvert = true;
    // The short form in brackets is written out in place, with no space before the rest of the
    // name.
    EXPECT_EQ(text(3000, c, convert), QStringLiteral("株式会社山田商事"));
    KTDESubitemNotations onlyCompany;
    onlyCompany.isOnlyCompany = true;
    EXPECT_EQ(text(3000, c, onlyCompany), QString()); // printed at home
    // The nine stored digits are split between two identifiers: 5000 gives the first seven with a
    // hyphen after the third, 5001 the remaining 89, and 5002 all nine as stored.
    EXPECT_EQ(text(5000, c), QStringLiteral("123-4567"));
    EXPECT_EQ(text(5001, c), QStringLiteral("89"));
    EXPECT_EQ(text(5002, c), QStringLiteral("123456789"));
    EXPECT_EQ(text(5014, c), QStringLiteral("123-4567")); // the office code as stored, formatted
    EXPECT_EQ(text(5015, c), QString());
    KTDESubitemNotations kanji;
    kanji.numberConvertType = 0;
    // Type 0 writes tens, so 15 becomes 十五; type 2 below turns each digit over by itself, giving
    // 一五.
    EXPECT_EQ(text(5004, c, kanji), QStringLiteral("一丁目十五番地二号"));
    kanji.numberConvertType = 2;
    EXPECT_EQ(text(5004, c, kanji), QStringLiteral("一丁目一五番地二号"));
    // The default notation leaves the digits alone, and the address lines are joined by a space.
    EXPECT_EQ(text(5003, c), QStringLiteral("1丁目15番地2号 山田ビル"));
    EXPECT_EQ(text(6000, c, {}, true), QStringLiteral("電話 ")); // an empty phone with its name
    // The name 電話 above is followed by a space, but 〒 stands directly before the number.
    EXPECT_EQ(text(5000, c, {}, true, QStringLiteral("〒")), QStringLiteral("〒123-4567"));
    // An unknown identifier gives an empty text rather than an error.
    EXPECT_EQ(text(9999, c), QString());
    ContactXMLItem *nowhere = contact(QString(), {}, QStringLiteral("港区"));
    EXPECT_EQ(text(1000, nowhere, {}, true), QString()); // no print location: nothing, not even the name

    // The last line: an organization alone is the last line.
    ContactXMLItem *org = contact(QStringLiteral("会社"), {}, QStringLiteral("港区"));
    org->setValueForKey(QStringLiteral("山田商事"), QStringLiteral("organizationName"));
    KTDESubitemNotations disable;
    disable.isDisableLastLine = true;
    // The organization is the only name on this contact, so it counts as the last line and its own
    // field goes empty, while field 4000 still prints it.
    EXPECT_EQ(text(3000, org, disable), QString());
    EXPECT_EQ(text(4000, org), QStringLiteral("山田商事"));
}

TEST_F(Subitem, Notations)
{
    // Two digits are written with a ten, and a leading 1 is left out, so 15 is 十五 and not 一十五. A
    // leading zero stays as 〇, and three digits are turned over one by one: 105 becomes 一〇五.
    struct Case {
        QString in, kansuji2;
    } cases[] = {{QStringLiteral("23"), QStringLiteral("二十三")}, {QStringLiteral("20"), QStringLiteral("二十")},
                 {QStringLiteral("10"), QStringLiteral("十")},     {QStringLiteral("15"), QStringLiteral("十五")},
                 {QStringLiteral("05"), QStringLiteral("〇五")},   {QStringLiteral("00"), QStringLiteral("〇十")},
                 {QStringLiteral("105"), QStringLiteral("一〇五")}};
    for (const Case &c : cases) {
        EXPECT_EQ(convertKansuji2(c.in), c.kansuji2) << qPrintable(c.in);
        // Converting a second time changes nothing, so text that is already converted may pass
        // through again.
        EXPECT_EQ(convertKansuji2(convertKansuji2(c.in)), c.kansuji2) << qPrintable(c.in);
    }
    // The digits are converted first and the hyphen second, and each digit stands alone: 03
    // becomes 〇三 and style 1 writes the hyphen as ノ.
    EXPECT_EQ(convertHyphen(convertKansuji(QStringLiteral("03-1234")), 1), QStringLiteral("〇三ノ一二三四"));
    EXPECT_EQ(convertCompanyName(QStringLiteral("㈲")), QStringLiteral("有限会社"));
    EXPECT_EQ(convertCompanyName(QStringLiteral("（同）山田")), QStringLiteral("合同会社山田"));
    // Agrees with the field texts: 1010 receives 様 when the automatic honorific is on, 1000 does
    // not.
    EXPECT_TRUE(isAutoHonorificID(1010));
    EXPECT_FALSE(isAutoHonorificID(1000));
}

TEST_F(Subitem, ShrinkToFitAndStoredForm)
{
    ContactXMLItem *c = person();
    KTDESubitem item;
    item.setItemType(5003);
    item.setFontSizeType(1);
    // With size type 1 this is the largest size; the draw goes below it when the text does not fit
    // the box of 80 by 30.
    item.setFontSize(40);
    item.setBounds(QRectF(0, 0, 80, 30));
    item.state().setContactXMLItem(c);
    QImage img(100, 40, QImage::Format_ARGB32);
    QPainter p(&img);
    item.drawItem(p, nullptr, false);
    // The composed text and the size used are results of the last draw, so they are read only
    // after it.
    EXPECT_EQ(item.target(), QStringLiteral("1丁目15番地2号 山田ビル"));
    EXPECT_LT(item.drawnFontSize(), 40);
    EXPECT_GE(item.drawnFontSize(), 0.1);
    // A box too small for any text ends at the floor, without hanging.
    item.setBounds(QRectF(0, 0, 1, 1));
    item.drawItem(p, nullptr, false);
    EXPECT_LE(item.drawnFontSize(), 0.31);

    item.setVertical(true);
    item.setIsAddSubitemName(true);
    item.setSubitemName(QStringLiteral("住所"));
    const QVariantMap plist = item.propertyListRepresentation();
    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    auto *s = dynamic_cast<KTDESubitem *>(loaded.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->subitemType(), 5003);
    EXPECT_EQ(s->fontSizeType(), 1);
    // The last draw went down to about 0.3, yet the stored size is still 40: shrinking must not
    // write over the size that was set.
    EXPECT_DOUBLE_EQ(s->fontSize(), 40);
    EXPECT_TRUE(s->isVertical());
    EXPECT_TRUE(s->isAddSubitemName());
    EXPECT_EQ(s->subitemName(), QStringLiteral("住所"));
}

TEST_F(Subitem, VerticalTextReadsBackFromPdf)
{
    ContactXMLItem *c = person();
    KTDESubitem item;
    item.setItemType(1000);
    item.setVertical(true);
    item.setFontSizeType(1);
    item.setFontSize(20);
    // Five characters at 20 points need about 100 of the 200 points of height, so the text fits in
    // one column.
    item.setBounds(QRectF(100, 40, 40, 200));
    item.state().setContactXMLItem(c);
    bool read = false;
    QString all = layoutitems::drawItemAndReadInside(item, 1, {}, &read);
    if (!read)
        GTEST_SKIP() << "pdftotext is not installed";
    // The space between the names is taken out before comparing, since it may or may not come back
    // from the reader. What is left also checks the order from top to bottom.
    EXPECT_EQ(all.remove(QLatin1Char(' ')), QStringLiteral("山田太郎"));
}

} // namespace

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

// Photos can be drawn along two paths, with the contact bound to the item or passed in for one
// draw, and both must place the picture alike.
TEST_F(Subitem, PhotoIsScaledCentredAndTheRightWayUp)
{
    // A 40 x 20 photo: red top half, blue bottom half.
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Different halves make a picture drawn upside down visible: the colours would change places.
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, qRgb(0, 0, 255));
    ContactXMLItem *c = person();
    c->setValueForKey(pngOf(photo), QStringLiteral("picture"));

    KTDESubitem item;
    item.setItemType(7013);
    item.setBounds(QRectF(10, 10, 100, 100));
    EXPECT_EQ(item.textForContact(c), QString()) << "the photo field composes no text";
    auto render = [&](const ContactXMLItem *who, bool live) {
        QImage out(120, 120, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        if (live) {
            // Binding takes a pointer that is not const, hence the cast.
            item.state().setContactXMLItem(const_cast<ContactXMLItem *>(who));
            item.drawItem(p, nullptr, false);
        } else {
            item.drawForContact(p, who);
        }
        return out;
    };
    for (bool live : {true, false}) {
        const QImage out = render(c, live);
        // Scaled by the smaller ratio (2.5) to 100 x 50, centred: rows 35 to 85.
        EXPECT_EQ(out.pixel(60, 45), qRgb(255, 0, 0)) << live;
        // The halves meet at row 60, so rows 45 and 75 lie well inside one colour each, away from
        // the blended edge.
        EXPECT_EQ(out.pixel(60, 75), qRgb(0, 0, 255)) << live;
        // Rows 30 and 90 are inside the item's box, which runs from 10 to 110, but outside the
        // photo, so the space left over stays unpainted.
        EXPECT_EQ(out.pixel(60, 30), qRgb(255, 255, 255)) << live;
        EXPECT_EQ(out.pixel(60, 90), qRgb(255, 255, 255)) << live;
        // Column 12 is just inside the left edge at 10, which shows that the photo fills the whole
        // width of the box.
        EXPECT_EQ(out.pixel(12, 45), qRgb(255, 0, 0)) << "full width " << live;
    }
    // No photo, or data that is not an image: nothing is drawn.
    ContactXMLItem *none = person();
    ContactXMLItem *broken = person();
    // Starts like a PNG signature but holds no picture, so decoding has to fail without drawing
    // anything. The length 11 covers exactly the characters of the text.
    broken->setValueForKey(QByteArray("\x89PNG broken", 11), QStringLiteral("picture"));
    // The cast gives the null pointer the same type as the other two, which the braced list needs
    // to be deduced.
    for (const ContactXMLItem *who : {none, broken, static_cast<ContactXMLItem *>(nullptr)}) {
        const QImage out = render(who, false);
        // Every seventh pixel in both directions is enough to find a picture or a placeholder of
        // any size worth noticing.
        for (int y = 0; y < 120; y += 7)
            for (int x = 0; x < 120; x += 7)
                ASSERT_EQ(out.pixel(x, y), qRgb(255, 255, 255));
    }
    // Another field of the same contact draws no photo.
    item.setItemType(1000);
    const QImage text = render(c, false);
    EXPECT_NE(text.pixel(60, 75), qRgb(0, 0, 255));
}

namespace {

// The columns of the image that hold ink (not white).
std::pair<int, int> inkColumns(const QImage &image)
{
    // These starting values lie outside the image, so an image without ink gives a first column
    // greater than the last: 220 and -1 for the images drawn below. Pixels of grey 160 or lighter
    // are left out, which keeps faint smoothed edges from widening the result.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

QImage drawn(KTDESubitem &item, const ContactXMLItem *c)
{
    QImage out(220, 40, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    item.drawForContact(p, c);
    return out;
}

TEST_F(Subitem, KerningLineSpacingAndAlignmentAreDrawnAndStored)
{
    ContactXMLItem *c = person();
    KTDESubitem item;
    item.setItemType(1000);
    item.setFontSize(12);
    item.setBounds(QRectF(10, 5, 200, 30));
    const auto [left, leftEnd] = inkColumns(drawn(item, c));
    ASSERT_LT(left, 40) << "flush left by default";
    // Alignment 1 is flush right and 2 is centred; 0, the default, is flush left.
    item.setTextAlignment(1);
    const auto [right, rightEnd] = inkColumns(drawn(item, c));
    EXPECT_GT(right, left + 60);
    EXPECT_GT(rightEnd, 180);
    item.setTextAlignment(2);
    const auto [centre, centreEnd] = inkColumns(drawn(item, c));
    // The box runs from 10 to 210, so its middle is at 110. The tolerance of 8 allows for the
    // blank space around the glyphs.
    EXPECT_NEAR((centre + centreEnd) / 2.0, 110, 8);
    // Back to flush left before the kerning is set, so the width can be compared with the first
    // drawing.
    item.setTextAlignment(0);
    item.setTextKern(6);
    const auto [kerned, kernedEnd] = inkColumns(drawn(item, c));
    // Five characters including the space have four gaps, 24 points in all; 20 are asked for to
    // allow for rounding to whole columns.
    EXPECT_GT(kernedEnd - kerned, leftEnd - left + 20) << "four gaps of 6 points more";
    // Held at the limits; values that are no number change nothing.
    item.setTextKern(1e9);
    EXPECT_DOUBLE_EQ(item.textKern(), KTDESubitemStyle::kKernLimit);
    item.setTextKern(std::nan(""));
    EXPECT_DOUBLE_EQ(item.textKern(), KTDESubitemStyle::kKernLimit);
    item.setLineSpacing(-1e9);
    // The limit holds in both directions, and a large negative value stops at its negative.
    EXPECT_DOUBLE_EQ(item.lineSpacing(), -KTDESubitemStyle::kLineSpacingLimit);
    // An unknown alignment is ignored rather than held at the nearest valid one, unlike the
    // kerning and the spacing.
    item.setTextAlignment(9);
    EXPECT_EQ(item.textAlignment(), 0);

    // The stored form keeps them in the text attributes, and a size between
    // whole points as it is.
    item.setFontSize(10.5);
    item.setTextKern(1.5);
    item.setLineSpacing(4);
    item.setTextAlignment(3);
    const QVariantMap plist = item.propertyListRepresentation();
    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    auto *s = dynamic_cast<KTDESubitem *>(loaded.get());
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->textKern(), 1.5);
    EXPECT_DOUBLE_EQ(s->lineSpacing(), 4);
    EXPECT_EQ(s->textAlignment(), 3);
    EXPECT_EQ(s->fontName(), item.fontName());
    EXPECT_DOUBLE_EQ(s->fontSize(), 10.5);

    // Attributes written before these settings existed (a font and a colour
    // only) read as no kerning, no spacing, flush left.
    vp::TextAttributes old;
    old.font = vp::Font::named(item.fontName(), 12);
    old.foregroundColor = vp::Color::black();
    vp::AttributedString::registerArchiveCoders();
    // Only the text attributes are replaced. The rest still comes from an item with kerning 1.5,
    // spacing 4 and alignment 3, so the zeros below show that these values are read from the
    // attributes alone.
    QVariantMap oldPlist = plist;
    oldPlist.insert(QStringLiteral("fontAttribute"),
                    KTDEObjectPlist::archive(vp::AttributedString::attributeDictionary(old)));
    auto oldLoaded = KTDEObjectPlist::itemFromPropertyList(oldPlist);
    auto *o = dynamic_cast<KTDESubitem *>(oldLoaded.get());
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->textKern(), 0);
    EXPECT_DOUBLE_EQ(o->lineSpacing(), 0);
    EXPECT_EQ(o->textAlignment(), 0);
}

} // namespace
