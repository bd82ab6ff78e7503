// The customer barcode: the worked examples of the barcode string, and the
// bars read back from a raster of the drawing by an independent decoder,
// horizontal and vertical, for the examples and for generated addresses.
#include "AddressBookFixture.h"
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDECustomerBarcode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "ContactPrintLocation.h"
#include "JointNameItem.h"
#include "LayoutItemsTestSupport.h"

#include <cmath>
#include <optional>

namespace CB = KTDECustomerBarcode;

namespace {

// At size 10 and weight 0.6 a bar is 0.6 mm, about 1.7 points or 13.6 pixels, and the gap beside
// it is as wide, so decode has many pixels to sample on either side of an edge.
constexpr double kScale = 8; // pixels per point of the raster

// Reads the bars of a raster: dark runs along the middle line, each
// classified by whether it reaches into the top and bottom thirds.
QString decode(const QImage &img, const QRectF &bounds, bool vertical)
{
    // The centre is taken in raster pixels, like every other position used below; bounds itself is
    // in points.
    const QPointF c = bounds.center() * kScale;
    // Distance from the middle line to the middle of a bar's outer thirds. A long bar is 3.6 mm,
    // about 10.2 points, so a third is about 27 pixels. Because this is fixed for size 10,
    // barcodes drawn at another size cannot be read with this function.
    const double third = KTDEUtil::convertPoint(3.6) / 3 * kScale; // at size 10
    // Here along is an absolute pixel position in the reading direction, while across is an offset
    // from the middle line. Positions off the image count as light, so a sample near the border
    // ends a run instead of reading invalid pixels.
    auto dark = [&](double along, double across) {
        const int x = int(vertical ? c.x() + across : along), y = int(vertical ? along : c.y() + across);
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
    };
    // A vertical barcode is read from the bottom of the item to its top, so from is larger than to
    // and the step is negative. The loop stops on p != to, which works only while the sign of step
    // matches that order.
    const int from = int((vertical ? bounds.bottom() : bounds.left()) * kScale);
    const int to = int((vertical ? bounds.top() : bounds.right()) * kScale);
    const int step = vertical ? -1 : 1;
    QString kinds;
    bool in = false;
    int runStart = 0;
    for (int p = from; p != to; p += step) {
        const bool d = dark(p, 0);
        // A bar is recorded when the first light pixel after it is met. A run still dark at the
        // end of the range is therefore not counted, so the last bar needs some blank before the
        // edge of bounds.
        if (d && !in) {
            in = true;
            runStart = p;
        } else if (!d && in) {
            in = false;
            // p is already one step past the bar, so p - step is its last dark pixel and mid is
            // its centre. For pixels 100 to 112, p is 113 and mid is (100 + 113 - 1) / 2 = 106;
            // with step -1 the same formula holds going upwards.
            const double mid = (runStart + p - step) / 2.0;
            // Vertical drawings put the bars' tops towards the item's left.
            const bool top = vertical ? dark(mid, -third) : dark(mid, -third);
            const bool bottom = vertical ? dark(mid, third) : dark(mid, third);
            // The middle is known to be dark here, so two samples settle the kind: 1 is the full
            // bar, 2 reaches only the top, 3 only the bottom, and 4 has the middle third alone.
            kinds += QLatin1Char(top && bottom ? '1' : top ? '2' : bottom ? '3' : '4');
        }
    }
    // The start and stop signs take two bars each, so fewer than four bars cannot be a barcode,
    // and the empty result fails a comparison with any expected string.
    if (kinds.size() < 4)
        return {};
    QString out = QString(CB::symbolOfBars(kinds.left(2)));
    // Between the two-bar start and stop signs each symbol takes three bars. With 67 bars, i runs
    // from 2 to 62 and gives 21 symbols; the bound keeps the last two bars for the stop sign.
    for (qsizetype i = 2; i + 3 <= kinds.size() - 2; i += 3)
        out += CB::symbolOfBars(kinds.mid(i, 3));
    out += CB::symbolOfBars(kinds.right(2));
    return out;
}

// Runs draw on a white square 300 points on a side, 2400 pixels. The painter is scaled so that
// callers draw in points, and the boxes used in these tests must fit in those 300 points.
QImage render(const std::function<void(QPainter &)> &draw)
{
    QImage img(int(300 * kScale), int(300 * kScale), QImage::Format_RGB32);
    // A new QImage has undefined content, so without this fill stray dark pixels could be read as
    // bars.
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(kScale, kScale);
    draw(p);
    return img;
}

// Covers the string side alone, with no drawing: finish for the whole barcode,
// addressPartFromRemainder for the address numbers, then the choice of bar size and weight.
TEST(CustomerBarcode, WorkedExamples)
{
    // Each barcode is a start sign, 20 data signs, a check sign and a stop sign. Count a digit as
    // its value, the hyphen as 10 and the signs from ! to ( as 11 to 18: data and check then sum
    // to a multiple of 19. In the first case 28 + 26 + 8 * 14 + 5 = 171 = 9 * 19.
    struct Case {
        QString data, barcode;
    } cases[] = {
        {QStringLiteral("1234567") + CB::addressPartFromRemainder(QStringLiteral("一丁目2番3号")),
         QStringLiteral("<12345671-2-3$$$$$$$$5>")},
        {QStringLiteral("1234567"), QStringLiteral("<1234567$$$$$$$$$$$$$(>")},
        {QStringLiteral("1234567") + CB::addressPartFromRemainder(QStringLiteral("2-10-5A棟")),
         QStringLiteral("<12345672-10-5!0$$$$$%>")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CB::finish(c.data), c.barcode) << qPrintable(c.data);

    // A single letter next to a number is kept, as in 5A, but a run such as ABC is dropped. An F
    // after a number marks a floor and becomes a separator, so 3F301 gives 3-301; with nothing
    // kept after it, as in 3FAB, no hyphen is left hanging. An F before the number stays.
    struct Part {
        QString remainder, part;
    } parts[] = {
        {QStringLiteral("3-2-1ABCビル5F"), QStringLiteral("3-2-1-5")},
        {QStringLiteral("3F301"), QStringLiteral("3-301")},
        {QStringLiteral("3FAB"), QStringLiteral("3")},
        {QStringLiteral("F5"), QStringLiteral("F5")},
        {QStringLiteral("２－１０－５Ａ棟"), QStringLiteral("2-10-5A")},
        {QStringLiteral("十二番地三号"), QStringLiteral("12-3")},
        {QStringLiteral("十二番地の三"), QStringLiteral("12")}, // a kanji number without a marker after it is dropped
    };
    for (const Part &p : parts)
        EXPECT_EQ(CB::addressPartFromRemainder(p.remainder), p.part) << qPrintable(p.remainder);
    // A letter expands to a control sign and a digit, so F becomes !5, found at index 8 after the
    // start sign and seven postcode digits. In the next check 7 + 6 + 4 * 2 makes 21 signs, one
    // too many: D loses its digit, and 20 data signs plus start, check and stop make 23.
    EXPECT_EQ(CB::finish(QStringLiteral("1234567F5")).mid(8, 2), QStringLiteral("!5"));
    // Longer than 20 after expansion: cut, even between a control character and its digit.
    EXPECT_EQ(CB::finish(QStringLiteral("1234567") + QString(6, QLatin1Char('9')) + QStringLiteral("ABCD")).size(), 23);

    // Sizes by area length; weights by width index.
    EXPECT_EQ(CB::barSizeForAreaLength(650), 8);
    // Area lengths count tenths of a millimetre, so 649 is 64.9 mm, just under the shortest area
    // that takes a barcode. Size 0 means that none is drawn.
    EXPECT_EQ(CB::barSizeForAreaLength(649), 0);
    EXPECT_EQ(CB::barSizeForAreaLength(980), 11.5);
    EXPECT_EQ(CB::barSizeForAreaLength(CB::areaLength(KTDEUtil::convertPoint(88.2))), 10);
    // Indexes 0 and 8 lie just outside the valid range of 1 to 7 and give back the second argument
    // as the default; index 1 ignores it and gives 0.45.
    EXPECT_DOUBLE_EQ(CB::barWeightForWidthIndex(0, 0.6), 0.6);
    EXPECT_DOUBLE_EQ(CB::barWeightForWidthIndex(8, 0.6), 0.6);
    EXPECT_DOUBLE_EQ(CB::barWeightForWidthIndex(1, 0.6), 0.45);
}

TEST(CustomerBarcode, FloorOfAHighRiseTownIsNotAnAddressNumber)
{
    // The town's floor stands in brackets in full-width digits, while the remainders write it as
    // １２階, 12階, １２Ｆ or 12F. All of these must match, and what is left must keep the width it was
    // written in.
    const QString town = QStringLiteral("東京都千代田区霞が関霞が関ビル（１２階）");
    struct Case {
        QString remainder, town, left;
    } cases[] = {
        // The building matched with the town: the floor is what remains of it.
        {QStringLiteral("１２階"), town, QString()},
        {QStringLiteral("12階3-2-5"), town, QStringLiteral("3-2-5")},
        {QStringLiteral("１２Ｆ"), town, QString()},
        // The number before the building: the building and its floor go.
        {QStringLiteral("３－２－５霞が関ビル１２階"), town, QStringLiteral("３－２－５")},
        {QStringLiteral("3-2-5霞が関ビル12F"), town, QStringLiteral("3-2-5")},
        // Another floor, or a floor after some other building, is the address's own.
        {QStringLiteral("３－２－５霞が関ビル３階"), town, QStringLiteral("３－２－５霞が関ビル３階")},
        {QStringLiteral("３－２－５別館１２階"), town, QStringLiteral("３－２－５別館１２階")},
        // An ordinary town, or the unknown-floor entry, changes nothing.
        {QStringLiteral("１２階"), QStringLiteral("東京都千代田区霞が関"), QStringLiteral("１２階")},
        {QStringLiteral("３－２－５地下１階"), QStringLiteral("東京都千代田区霞が関霞が関ビル（地階・階層不明）"),
         QStringLiteral("３－２－５地下１階")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CB::withoutTownFloor(c.remainder, c.town), c.left) << qPrintable(c.remainder);
}

TEST(CustomerBarcode, ExamplesReadBackFromARaster)
{
    layoutitems::application();
    const QString examples[] = {QStringLiteral("<12345671-2-3$$$$$$$$5>"), QStringLiteral("<1234567$$$$$$$$$$$$$(>"),
                                QStringLiteral("<12345672-10-5!0$$$$$%>")};
    // The strings go straight to drawBarcodeInRect without passing through finish, so a failure
    // here points to the drawing or the decoder, not to the building of the string.
    for (const QString &s : examples)
        for (bool vertical : {false, true}) {
            // At size 10 the 67 bars and the blank at both ends take about 230 points, so a length
            // of 250 holds them whole.
            const QRectF b = vertical ? QRectF(40, 20, 20, 250) : QRectF(20, 40, 250, 20);
            const QImage img = render([&](QPainter &p) {
                KTDEAutoCustomerBarcode::drawBarcodeInRect(p, b, vertical, s, 10, 0.6);
            });
            EXPECT_EQ(decode(img, b, vertical), s) << qPrintable(s) << (vertical ? " vertical" : "");
        }
}

// Every size and weight the item offers puts the bars on a grid of whole
// units (what keeps a PDF's numbers short), at the places and sizes the
// millimetre rules give, and each weight still reads back from a raster.
TEST(CustomerBarcode, BarsLieOnAGridOfWholeUnits)
{
    layoutitems::application();
    const QString s = QStringLiteral("<12345672-10-5!0$$$$$%>");
    const double mm = 72 / 25.4;
    // Size 0 is left out, since it stands for no barcode and has no bars to measure.
    for (double size : {8.0, 9.0, 10.0, 11.0, 11.5})
        for (qint64 index = 1; index <= 7; ++index) {
            const double weight = CB::barWeightForWidthIndex(index, 0.6);
            const CB::BarGrid grid = CB::barGrid(s, {size, weight});
            // Two bars for the start, three for each of the 20 data signs and the check sign, and
            // two for the stop: 67 in all. This is an ASSERT because the loop below looks up a
            // kind for each bar by index.
            ASSERT_EQ(grid.bars.size(), 2 + 21 * 3 + 2);
            // The millimetre measures are those of size 10 and scale with k. At size 8, k is 0.8,
            // so the pitch is 0.96 mm and a long bar 2.88 mm high.
            const double k = size / 10, pitch = k * 1.2 * mm, width = k * weight * mm, height = k * 3.6 * mm;
            QString kinds;
            for (QChar c : s)
                kinds += CB::barsOfSymbol(c);
            for (qsizetype i = 0; i < grid.bars.size(); ++i) {
                const QRectF &r = grid.bars.at(i);
                // Compared exactly, with no tolerance: a coordinate that is merely close to a
                // whole number would already break the rule. The tolerance of 1e-9 further down is
                // for the values after multiplying by the unit.
                for (double v : {r.x(), r.y(), r.width(), r.height()})
                    EXPECT_EQ(v, std::round(v)) << size << " " << index << " bar " << i;
                const char kind = char(kinds.at(i).unicode());
                // y grows downwards, so kinds 3 and 4 begin a third of the way down and kinds 2
                // and 4 end at two thirds. These are the same kind digits that decode builds from
                // its samples.
                const double top = kind == '3' || kind == '4' ? height / 3 : 0;
                const double bottom = kind == '4' || kind == '2' ? height * 2 / 3 : height;
                const QRectF points(r.x() * grid.unit, r.y() * grid.unit, r.width() * grid.unit,
                                    r.height() * grid.unit);
                // One gap stands before the first bar, which puts the right edge of bar i at (i +
                // 1) * pitch whatever the weight.
                EXPECT_NEAR(points.x(), pitch - width + i * pitch, 1e-9);
                EXPECT_NEAR(points.width(), width, 1e-9);
                EXPECT_NEAR(points.top(), top, 1e-9);
                EXPECT_NEAR(points.bottom(), bottom, 1e-9);
            }
            // The last bar ends at 67 * pitch, so the advance includes one more gap after it,
            // equal to the one before the first bar.
            EXPECT_NEAR(grid.advance * grid.unit, (pitch - width) + grid.bars.size() * pitch, 1e-9);
        }
    // Only the weight varies in this read-back. The size stays at 10 because decode samples at
    // distances fixed for that size.
    for (qint64 index = 1; index <= 7; ++index)
        for (bool vertical : {false, true}) {
            const QRectF b = vertical ? QRectF(40, 20, 20, 250) : QRectF(20, 40, 250, 20);
            const double weight = CB::barWeightForWidthIndex(index, 0.6);
            const QImage img = render(
                [&](QPainter &p) { KTDEAutoCustomerBarcode::drawBarcodeInRect(p, b, vertical, s, 10, weight); });
            EXPECT_EQ(decode(img, b, vertical), s) << index << (vertical ? " vertical" : "");
        }
}

// Bars never leave the item: a box shorter or thinner than the barcode cuts
// them at its edges, one that holds them draws them whole.
TEST(CustomerBarcode, BarsStayInsideTheItem)
{
    layoutitems::application();
    const QString s = QStringLiteral("<12345671-2-3$$$$$$$$5>");
    struct Case {
        QRectF box; // horizontal; turned for the vertical drawing
        bool holdsTheBarcode;
    };
    // The full run is about 230 points and a long bar about 10.2 points high. A length of 120
    // therefore cuts the run, a thickness of 5 cuts the bars, and the last box cuts both.
    const Case cases[] = {
        {QRectF(20, 40, 250, 20), true},
        {QRectF(20, 40, 120, 20), false}, // shorter than the bars' run
        {QRectF(20, 40, 250, 5), false},  // thinner than a long bar
        {QRectF(20, 40, 60, 4), false},
    };
    for (const Case &c : cases)
        for (bool vertical : {false, true}) {
            // Swapping x with y and width with height turns the box, so the vertical drawing is
            // cut in the same way as the horizontal one.
            const QRectF b = vertical ? QRectF(c.box.y(), c.box.x(), c.box.height(), c.box.width()) : c.box;
            const QImage img = render([&](QPainter &p) {
                KTDEAutoCustomerBarcode::drawBarcodeInRect(p, b, vertical, s, 10, 0.6);
            });
            // The boxes lie on whole points, so their edges fall on whole pixels and the rectangle
            // gets no slack from rounding: a bar one pixel too long is counted as outside.
            const QRect inside = QRectF(b.topLeft() * kScale, b.bottomRight() * kScale).toAlignedRect();
            // Counting the inked pixels as well keeps the test from passing on a blank image,
            // which would have nothing outside either.
            int outside = 0, inked = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) {
                        ++inked;
                        outside += !inside.contains(x, y);
                    }
            EXPECT_GT(inked, 0) << qPrintable(s) << (vertical ? " vertical " : " ") << c.box.width();
            EXPECT_EQ(outside, 0) << (vertical ? "vertical " : "") << c.box.width() << "x" << c.box.height();
            // A cut barcode has lost bars or their ends and cannot be decoded to the same string,
            // so only the box that holds it whole is read back.
            if (c.holdsTheBarcode) {
                EXPECT_EQ(decode(img, b, vertical), s) << (vertical ? "vertical" : "horizontal");
            }
        }
}

// Adds nothing of its own; it gives the tests below the object context and the contact() helper of
// the shared fixture.
class GeneratedBarcodes : public layoutitems::Fixture {};

TEST_F(GeneratedBarcodes, ItemDrawsWhatItsStringSays)
{
    AddressBookFixture::Options o;
    o.contacts = 24;
    o.history = false;
    AddressBookFixture::fill(*ctx, o);
    // Counts the drawings compared, at most two for a contact. The final check needs more than 10,
    // so at least six contacts must have given a barcode and the loop cannot pass by skipping
    // everyone.
    int drawn = 0;
    for (vp::ManagedObject *m : ctx->fetch(QStringLiteral("ContactXMLItem"))) {
        auto *c = dynamic_cast<ContactXMLItem *>(m);
        ASSERT_TRUE(c);
        for (bool vertical : {false, true}) {
            KTDEAutoCustomerBarcode item;
            item.setBounds(vertical ? QRectF(40, 20, 20, 250) : QRectF(20, 40, 250, 20));
            item.setVertical(vertical);
            item.state().setContactXMLItem(c);
            const QImage img = render([&](QPainter &p) { item.drawItem(p, nullptr, false); });
            // The expected string comes from the item itself, so the raster is checked against
            // what the item claims to show. The string's own content is checked only for its
            // length, its ends and its postcode.
            const QString expected = item.barcodeString();
            if (expected.isEmpty())
                continue;
            EXPECT_EQ(expected.size(), 23);
            EXPECT_TRUE(expected.startsWith(QLatin1Char('<')) && expected.endsWith(QLatin1Char('>')));
            // The data start with the postcode's seven digits.
            QString digits = c->printLocation().postCode();
            // This removes the ASCII hyphen alone, so the comparison relies on the fixture's
            // postcodes being in half-width digits.
            digits.remove(QLatin1Char('-'));
            EXPECT_EQ(expected.mid(1, 7), digits.left(7));
            EXPECT_EQ(decode(img, item.bounds(), vertical), expected) << qPrintable(c->printLocation().address());
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 10);
}

TEST_F(GeneratedBarcodes, PostcodeRulesAndStoredForm)
{
    // The full-width digits and hyphen must come out as plain 1234567. With no address number, the
    // other 13 data places hold the fill sign.
    ContactXMLItem *special = contact(QStringLiteral("自宅"), QStringLiteral("１２３－４５６７"), QStringLiteral("どこか"));
    special->setValueForKey(true, QStringLiteral("homeSpecialNum"));
    EXPECT_EQ(KTDEAutoCustomerBarcode::barcodeStringForContact(special), QStringLiteral("<1234567$$$$$$$$$$$$$(>"));
    ContactXMLItem *office = contact(QStringLiteral("会社"), QStringLiteral("100-8799"), QStringLiteral("千代田区"));
    EXPECT_EQ(KTDEAutoCustomerBarcode::barcodeStringForContact(office).mid(1, 8), QStringLiteral("1008799$"));
    // Five digits are not a full postcode, and the result is an empty string, not a padded one. No
    // contact at all gives the same.
    ContactXMLItem *shortCode = contact(QStringLiteral("自宅"), QStringLiteral("123-45"), QStringLiteral("千代田区"));
    EXPECT_TRUE(KTDEAutoCustomerBarcode::barcodeStringForContact(shortCode).isEmpty());
    EXPECT_TRUE(KTDEAutoCustomerBarcode::barcodeStringForContact(nullptr).isEmpty());

    // High-rise floor codes: the floor is in the code, not in the address number.
    {
        // data is what finish receives: the seven postcode digits and then the address part with
        // no separator between them, so 100-6012 and room 1205 give 10060121205. In the third case
        // the floor stands on the second line, after the number.
        struct FloorCase {
            QString line1, line2, data;
        } floors[] = {
            {QStringLiteral("東京都千代田区霞が関霞が関ビル１２階"), QString(), QStringLiteral("1006012")},
            {QStringLiteral("東京都千代田区霞が関霞が関ビル１２階"), QStringLiteral("1205号室"), QStringLiteral("10060121205")},
            {QStringLiteral("東京都千代田区霞が関３－２－５"), QStringLiteral("霞が関ビル１２階"), QStringLiteral("10060123-2-5")},
        };
        for (const FloorCase &f : floors) {
            const QString s = KTDEAutoCustomerBarcode::barcodeStringForContact(
                contact(QStringLiteral("会社"), QStringLiteral("100-6012"), f.line1, f.line2));
            EXPECT_EQ(s, CB::finish(f.data)) << qPrintable(f.line1 + f.line2);
        }
    }

    KTDEAutoCustomerBarcode item;
    // This contact gave a barcode above, so an empty string here can come only from the box. The
    // vertical item is measured by its height, 64.9 mm.
    item.setBounds(QRectF(0, 0, 20, KTDEUtil::convertPoint(64.9)));
    item.setVertical(true);
    item.state().setContactXMLItem(special);
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    item.drawItem(p, nullptr, false);
    EXPECT_TRUE(item.barcodeString().isEmpty()); // shorter than 65 mm: nothing

    // 6 lies within the weight indexes 1 to 7 and differs from 0, which stands for the default, so
    // it must be stored to come back.
    item.setBarCodeWidth(6);
    const QVariantMap plist = item.propertyListRepresentation();
    auto loaded = KTDEObjectPlist::itemFromPropertyList(plist);
    // b only points into the object that loaded owns, so loaded has to live until the last check.
    auto *b = dynamic_cast<KTDEAutoCustomerBarcode *>(loaded.get());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVertical());
    EXPECT_EQ(b->barCodeWidth(), 6);
}

} // namespace

// The barcode's read of the address alone, and the items' full read by
// stored-attribute index, against the contact's own getters: every location,
// none, special numbers and joint names, on a card being drawn and off it.
TEST_F(GeneratedBarcodes, AddressAndFieldReadsAgreeWithTheContactsGetters)
{
    AddressBookFixture::Options o;
    o.contacts = 24;
    o.history = false;
    AddressBookFixture::fill(*ctx, o);
    QList<ContactXMLItem *> contacts;
    for (vp::ManagedObject *m : ctx->fetch(QStringLiteral("ContactXMLItem")))
        contacts << dynamic_cast<ContactXMLItem *>(m);
    // 別荘 is not a location the contact knows, so its location type is negative. It stands for the
    // case where both reads must come back empty.
    ContactXMLItem *unknown = contact(QStringLiteral("自宅"), QStringLiteral("100-0001"), QStringLiteral("千代田区"));
    unknown->setValueForKey(QStringLiteral("別荘"), QStringLiteral("defaultPrintTargetLocation"));
    contacts << unknown;
    EXPECT_EQ(KTDEContactFields::printLocationOf(nullptr), -1);
    // The reads return text with separators stripped, so the getters' values get the same
    // treatment before they are compared.
    auto strip = [](const QVariant &v) { return KTDELayoutText::stripSeparators(v.toString()); };
    int special = 0, joint = 0;
    for (ContactXMLItem *c : contacts) {
        ASSERT_TRUE(c);
        const ContactPrintLocation &l = c->printLocation();
        const bool known = l.locationType() >= 0;
        EXPECT_EQ(KTDEContactFields::printLocationOf(c), l.locationType());
        for (bool onCard : {false, true}) {
            // The optional creates the card scope only for the second pass and before either read.
            // It ends with each iteration, so no contact is read under the scope of the one
            // before.
            std::optional<KTDEContactFields::CardScope> card;
            if (onCard)
                card.emplace(c);
            const KTDEContactFields::Address a = KTDEContactFields::addressFromContact(c);
            const KTDEContactFields f = KTDEContactFields::fromContact(c);
            EXPECT_EQ(a.postCode, KTDELayoutText::stripSeparators(l.postCode()));
            EXPECT_EQ(a.line1, KTDELayoutText::stripSeparators(l.addressLine1()));
            EXPECT_EQ(a.line2, KTDELayoutText::stripSeparators(l.addressLine2()));
            EXPECT_EQ(a.line3, KTDELayoutText::stripSeparators(l.addressLine3()));
            EXPECT_EQ(a.specialNum, l.specialNum().toBool());
            // The narrow read and the full read must agree with each other too, even for the
            // unknown location.
            EXPECT_EQ(QStringList({f.postCode, f.addressLine1, f.addressLine2, f.addressLine3}),
                      QStringList({a.postCode, a.line1, a.line2, a.line3}));
            special += a.specialNum;
            if (!known) {
                EXPECT_TRUE(a.postCode.isEmpty() && f.lastName.isEmpty() && f.jointNames.isEmpty());
                continue;
            }
            EXPECT_EQ(f.lastName, strip(c->valueForKey(QStringLiteral("lastName"))));
            EXPECT_EQ(f.firstName, strip(c->valueForKey(QStringLiteral("firstName"))));
            EXPECT_EQ(f.honorificName, strip(c->valueForKey(QStringLiteral("honorificName"))));
            EXPECT_EQ(f.organizationName, strip(c->valueForKey(QStringLiteral("organizationName"))));
            EXPECT_EQ(f.jobTitle, strip(c->valueForKey(QStringLiteral("jobTitle"))));
            // The expected lists are built slot by slot from 1. An empty name or one not marked
            // for printing is left out together with its honorific, so both lists keep the same
            // length and order; an empty honorific is still added for a printed name.
            QStringList names, honorifics;
            if (const JointNameItem *j = c->jointNameItems())
                for (int slot = 1; slot <= JointNameItem::SlotCount; ++slot) {
                    const QString name = strip(j->valueForKey(QStringLiteral("name%1").arg(slot)));
                    if (name.isEmpty() || !j->valueForKey(QStringLiteral("isToPrint%1").arg(slot)).toBool())
                        continue;
                    names << name;
                    honorifics << strip(j->valueForKey(QStringLiteral("honorificName%1").arg(slot)));
                }
            EXPECT_EQ(f.jointNames, names);
            EXPECT_EQ(f.jointHonorificNames, honorifics);
            joint += !names.isEmpty();
        }
    }
    // The fixture has both kinds of contact the reads tell apart.
    EXPECT_GT(special, 0);
    EXPECT_GT(joint, 0);
}
