// Builds the fixture designs from the item classes themselves.
#include "DesignFixture.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/Items/KTDEArc.h"
#include "Classes/DesignEditor/Items/KTDEArrowPath.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDECircleBalloon.h"
#include "Classes/DesignEditor/Items/KTDEComment.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangleBalloon.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
// The other automatic items join the fixture as they become part of the tree.
#if __has_include("Classes/DesignEditor/Layout/KTDEAutoName.h")
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
// Each of these macros is set only when its header exists, and every use of that item class below
// sits behind the same macro. An item whose header is absent is left out of the design and the
// build still succeeds.
#define VP_FIXTURE_HAS_NAME 1
#endif
#if __has_include("Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h")
#include "Classes/DesignEditor/Layout/KTDEAutoCustomerBarcode.h"
#define VP_FIXTURE_HAS_BARCODE 1
#endif
#if __has_include("Classes/DesignEditor/Layout/KTDEQRCode.h")
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#define VP_FIXTURE_HAS_QRCODE 1
#endif
#if __has_include("Classes/DesignEditor/Layout/KTDESubitem.h")
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#define VP_FIXTURE_HAS_SUBITEM 1
#endif
#if __has_include("Classes/DesignEditor/Layout/KTDEAutoSender.h")
#include "Classes/DesignEditor/Layout/KTDEAutoSender.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
// The test looks for KTDEAutoSender.h alone, so KTDESender.h has to exist along with it or the
// include fails. KTDEAutoSenderPostalCode is used below without this guard.
#define VP_FIXTURE_HAS_SENDER 1
#endif
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Font.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace DesignFixtures {

namespace {

// Places items in a document whose layout size is already set, as rect() and the address-side
// methods read it to work out positions. All random values come from one generator in the order of
// the calls, so a draw added or removed in any helper shifts everything drawn after it for the
// same seed.
class Builder {
public:
    Builder(KTDEDocument &d, const Options &o) : m_doc(d), m_options(o), m_random(o.seed) {}

    // The low end is included and the high end is not, which matters where the result is cut to an
    // integer: int(number(0, 6)) gives 0 to 5.
    double number(double low, double high) { return low + m_random.generateDouble() * (high - low); }
    // Takes a size in points and picks a random top left corner that keeps the box on the page.
    QRectF rect(double w, double h)
    {
        // The layout size is in millimetres, so a 100 × 148 card becomes about 283 × 420 points. A
        // box larger than the page would give a negative range; the lower limit of 1.0 then puts
        // it within one point of the page's edge and lets it overhang on the far side.
        const QSizeF page = m_doc.layoutSize() * (72.0 / 25.4);
        return QRectF(number(0, std::max(1.0, page.width() - w)), number(0, std::max(1.0, page.height() - h)), w, h);
    }
    KTDEColorRef color()
    {
        return KTDEMakeColor(vp::Color::fromRGB(number(0, 1), number(0, 1), number(0, 1)));
    }
    // The gradient runs from corner to corner and the ellipse is inset by a fifth on each side, so
    // the size in pixels decides the proportions of the whole picture.
    QImage picture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor::fromRgbF(number(0, 1), number(0, 1), number(0, 1)));
        g.setColorAt(1, QColor::fromRgbF(number(0, 1), number(0, 1), number(0, 1)));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::black);
        p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
        return image;
    }
    std::shared_ptr<KTDETextArea> text(const QString &s, bool vertical, double angle, bool fill)
    {
        auto t = std::make_shared<KTDETextArea>();
        vp::TextAttributes a;
        // Whole sizes from 12 to 17.
        a.font = vp::Font::named(QStringLiteral("IPAMincho"), 12 + int(number(0, 6)));
        a.foregroundColor = *color();
        t->setContents(vp::AttributedString(s, a));
        t->setVertical(vertical);
        // The upright box is placed first and turned afterwards, so a rotated text can reach past
        // the page edge that rect() kept it within.
        t->setBounds(rect(vertical ? 40 : 120, vertical ? 120 : 40));
        if (fill)
            t->style().setBackgroundColor(color());
        if (angle != 0)
            t->setBoundsRotation(angle);
        return t;
    }
    std::shared_ptr<KTDEImage> image(double angle, bool locked, bool flipped)
    {
        auto i = std::make_shared<KTDEImage>();
        // Between 64 and 127 pixels wide and 48 to 95 high. The width on the page is fixed at 80
        // points and the height follows: 100 × 75 pixels become 80 × 60 points.
        const QImage p = picture(64 + int(number(0, 64)), 48 + int(number(0, 48)));
        i->setImage(p);
        // Pictures keep their aspect ratio.
        i->setBounds(rect(80, 80.0 * p.height() / p.width()));
        if (flipped)
            i->setFlippedHorizontally(true);
        // The cast cuts towards zero, so the brightness stays within -20 to 19.
        i->settings().setBrightness(qint64(number(-20, 20)));
        if (angle != 0)
            i->setBoundsRotation(angle);
        i->setLocked(locked);
        return i;
    }
    // Works for any item class that has setBounds() and a style(). Stroke, width and fill are set
    // on all of them alike, open shapes such as the line included.
    template <typename T>
    std::shared_ptr<T> shape(double w, double h)
    {
        auto s = std::make_shared<T>();
        s->setBounds(rect(w, h));
        s->style().setStrokeColor(color());
        // A width of 1, 2 or 3.
        s->style().setStrokeLineWidth(1 + int(number(0, 3)));
        s->style().setFillColor(color());
        s->style().setDrawsFill(true);
        return s;
    }
    // The points are set through the property list: the list of a fresh path is taken, three
    // entries are replaced and the result is loaded back, so the other entries keep the values the
    // class itself wrote.
    std::shared_ptr<KTDEBezierPath> freePath()
    {
        auto b = std::make_shared<KTDEBezierPath>();
        QVariantMap p = b->propertyListRepresentation();
        QVariantList raw;
        const QRectF r = rect(60, 60);
        // Two curve segments joined at the centre: anchor, handle, handle, anchor, handle, handle,
        // anchor. For a box at the origin that is (0,0), (10,0), (20,30), (30,30), (40,30),
        // (50,60), (60,60). A further anchor needs three more points here and one more entry in
        // the anchor types.
        const QList<QPointF> pts{r.topLeft(), r.topLeft() + QPointF(10, 0), r.center() - QPointF(10, 0),
                                 r.center(), r.center() + QPointF(10, 0), r.bottomRight() - QPointF(10, 0),
                                 r.bottomRight()};
        for (const QPointF &q : pts)
            raw << KTDEObjectPlist::pointToString(q);
        p[QStringLiteral("BezierPoints")] = raw;
        p[QStringLiteral("BezierIsPathClosed")] = false;
        // One entry for each of the three anchors, not for each of the seven points.
        p[QStringLiteral("BezierPathAnchorPointTypes")] = QVariantList{qint64(1), qint64(2), qint64(1)};
        b->loadPropertyListRepresentation(p);
        // The other shapes get their bounds from setBounds(); here they have to follow from the
        // points just loaded.
        b->prv_refreshBounds();
        b->style().setStrokeColor(color());
        return b;
    }
    // The picture is made without rotation, so its bounds can be inset directly to place the
    // circle over it.
    std::shared_ptr<KTDEMaskGroup> mask()
    {
        auto m = std::make_shared<KTDEMaskGroup>();
        auto picture = image(0, false, false);
        auto circle = shape<KTDECircle>(50, 50);
        // Replaces the random place that shape() chose, since a circle elsewhere on the page might
        // not meet the picture at all. The picture is 80 points wide and at least 30 high, so the
        // inset leaves a circle box 60 wide and at least 20 high.
        circle->setBounds(picture->bounds().adjusted(10, 5, -10, -5));
        m->setImageObject(picture);
        m->setMaskObject(circle);
        return m;
    }

    // The address side. A postcard follows the printed places of its boxes;
    // envelopes and labels place the same items by their own size.
    void buildAddressSide()
    {
        // The three layouts use fixed places and draw nothing at random, so the seed has no
        // influence on an address side.
        QList<KTDEObjectRef> items;
        switch (m_options.kind) {
        case Kind::Postcard:
            items = postcardAddressSide();
            break;
        case Kind::Envelope:
            items = envelopeAddressSide();
            break;
        case Kind::Labels:
            items = labelAddressSide();
            break;
        }
        for (qsizetype i = 0; i < items.size(); ++i)
            m_doc.insertGraphicAtIndex(items[i], i);
    }

    // Takes millimetres, the unit of layoutSize(), and converts all four values for setBounds().
    // rect() differs: its arguments are already points.
    static QRectF mm(double x, double y, double w, double h)
    {
        return QRectF(KTDEUtil::convertPoint(x), KTDEUtil::convertPoint(y), KTDEUtil::convertPoint(w),
                      KTDEUtil::convertPoint(h));
    }

    // The recipient's items: postal code, address, name block and barcode.
    // The barcode is 67 mm long, the shortest length a customer barcode
    // prints at (65 mm and over).
    QList<KTDEObjectRef> recipient(qint64 postalPrintType, const QRectF &postalAt, const QRectF &addressAt,
                                   const QRectF &nameAt, const QRectF &barcodeAt, bool vertical)
    {
        // The order in this list becomes the order in the document. The places for the name and
        // the barcode go unused when their classes are not built in.
        QList<KTDEObjectRef> items;
        auto postal = std::make_shared<KTDEAutoPostalCode>();
        postal->setBounds(postalAt);
        postal->setPostCodePrintType(postalPrintType);
        items << postal;
        auto address = std::make_shared<KTDEAutoAddress>();
        address->setVertical(vertical);
        address->setBounds(addressAt);
        items << address;
#ifdef VP_FIXTURE_HAS_NAME
        auto name = std::make_shared<KTDEAutoName>();
        name->setVertical(vertical);
        name->setBounds(nameAt);
        items << name;
#endif
#ifdef VP_FIXTURE_HAS_BARCODE
        // An empty rectangle is how a caller asks for no barcode, as labelAddressSide() does for
        // small labels.
        if (!barcodeAt.isEmpty()) {
            auto barcode = std::make_shared<KTDEAutoCustomerBarcode>();
            barcode->setBounds(barcodeAt);
            items << barcode;
        }
#endif
        return items;
    }

    // The block and the postal code carry the same sender ID, so both refer to one sender; change
    // them together.
    QList<KTDEObjectRef> sender(const QRectF &blockAt, const QRectF &postalAt, bool vertical)
    {
        QList<KTDEObjectRef> items;
#ifdef VP_FIXTURE_HAS_SENDER
        auto block = std::make_shared<KTDESender>();
        block->setVertical(vertical);
        block->setBounds(blockAt);
        block->setSenderID(0);
        items << block;
#endif
        // Added even when the sender block is not built in, so the result has at least one item.
        auto senderPostal = std::make_shared<KTDEAutoSenderPostalCode>();
        senderPostal->setBounds(postalAt);
        senderPostal->setSenderID(0);
        items << senderPostal;
        return items;
    }

    // Placed in millimetres on a 100 × 148 card, scaled to the layout.
    QList<KTDEObjectRef> postcardAddressSide()
    {
        const QSizeF page = m_doc.layoutSize();
        // fill() gives a postcard exactly 100 × 148, where both factors are 1. On another size the
        // two directions scale independently, so the boxes stretch with the card.
        const double sx = page.width() / 100.0, sy = page.height() / 148.0;
        auto at = [&](double x, double y, double w, double h) { return mm(x * sx, y * sy, w * sx, h * sy); };
        // Vertically the columns stand side by side, sender from 6 to 36 mm, name from 40 to 68,
        // address from 72 to 94. Horizontally the rows end at 50, 86 and 124 mm. Both arrangements
        // stay above the barcode at 128 mm, and the sender's postal code follows at 134 mm.
        const bool v = m_options.vertical;
        // A card carries its printed postal-code boxes: the red boxes are a
        // guide on screen and only the digits print.
        return recipient(0, at(44, 12, 48.6, 8), v ? at(72, 28, 22, 96) : at(10, 26, 84, 24),
                         v ? at(40, 28, 28, 96) : at(10, 52, 84, 34), at(30, 128, 67, 4), v)
               + sender(v ? at(6, 56, 30, 68) : at(10, 90, 84, 34), at(6, 134, 30, 6), v);
    }

    // The postal-code boxes at the top right as on a card, the barcode under
    // them; vertically the address at the right, the name in the middle and
    // the sender at the bottom left; horizontally address, name and sender
    // one under the other.
    QList<KTDEObjectRef> envelopeAddressSide()
    {
        const QSizeF page = m_doc.layoutSize();
        const double w = page.width(), h = page.height();
        // Both are set 8 mm from the right edge. They end at 20 and 26 mm from the top, which is
        // why the vertical columns below start at 30 mm.
        const QRectF postal = mm(w - 8 - 48.6, 12, 48.6, 8), barcode = mm(w - 8 - 67, 22, 67, 4);
        if (m_options.vertical) {
            // For 120 × 235 mm the name starts at 42 mm and is 44 wide, and the address covers 90
            // to 112 mm with a gap of 4 mm before it. Both columns end 40 mm above the bottom
            // edge. The sender block runs from 8 to 40 mm and ends 20 mm above the edge, clear of
            // its postal code, which starts 14 mm above it.
            const double nameLeft = 0.35 * w, addressLeft = w - 30;
            return recipient(1, postal, mm(addressLeft, 30, 22, h - 70),
                             mm(nameLeft, 30, addressLeft - 4 - nameLeft, h - 70), barcode, true)
                   + sender(mm(8, 0.55 * h, nameLeft - 10, 0.45 * h - 20), mm(8, h - 14, std::min(30.0, nameLeft - 10), 6),
                            true);
        }
        // The heights are shares of the envelope: the address covers 30 to 48 percent, the name 50
        // to 70 percent, and the sender starts at 72 percent. The sender block ends 16 mm above
        // the bottom edge, 2 mm before its postal code begins.
        return recipient(1, postal, mm(0.25 * w, 0.3 * h, 0.75 * w - 8, 0.18 * h),
                         mm(0.25 * w, 0.5 * h, 0.75 * w - 8, 0.2 * h), barcode, false)
               + sender(mm(8, 0.72 * h, 0.5 * w, 0.28 * h - 16), mm(8, h - 14, 30, 6), false);
    }

    // One label: the postal code as one hyphenated line, the address and the
    // name under it, and the barcode where the label is long enough for it.
    QList<KTDEObjectRef> labelAddressSide()
    {
        const QSizeF page = m_doc.layoutSize();
        // The inner width leaves a margin of 3 mm on each side.
        const double w = page.width(), h = page.height(), inner = w - 6;
        // The label has to be at least 73 mm wide and 40 mm high. Of the sheets below, the 86.4 ×
        // 50.8 and 86.4 × 42.3 labels qualify; 70.0 × 42.3 is high enough but has only 64 mm
        // inside.
        const bool barcode = inner >= 67 && h >= 40;
        // The height left for address and name once the margins, the postal code and any barcode
        // are taken off. A label 50.8 mm high with a barcode leaves 30.8: the address covers 9 to
        // 22.9 mm, the name 23.9 to 39.8 mm, and the barcode starts at 42.8 mm.
        const double rows = h - 3 - 8 - (barcode ? 6 : 0) - 3;
        return recipient(2, mm(3, 3, std::min(30.0, inner), 5), mm(3, 9, inner, rows * 0.45),
                         mm(3, 9 + rows * 0.45 + 1, inner, rows * 0.55 - 1),
                         barcode ? mm(3, h - 3 - 5, 67, 4) : QRectF(), false);
    }

    // The address side returns early, so the extra pictures and text areas apply only to the
    // design with every item.
    void build()
    {
        if (m_options.layout == Layout::AddressSide) {
            buildAddressSide();
            return;
        }
        QList<KTDEObjectRef> items;
        const bool v = m_options.vertical;
        items << text(QStringLiteral("謹賀新年"), v, 0, false);
        // Runs against the direction of the design, so both directions occur whichever one is
        // chosen.
        items << text(QStringLiteral("旧年中は大変お世話になりました。"), !v, 30, true);
        items << text(QStringLiteral("本年もよろしくお願い申し上げます"), v, 300, false);
        auto date = std::make_shared<KTDEDate>();
        date->setVertical(v);
        date->setDateFormatType(2);
        date->setIsKanji(true);
        date->setBounds(rect(30, 100));
        items << date;
        auto comment = std::make_shared<KTDEComment>();
        comment->setBounds(rect(80, 30));
        items << comment;
        // The first picture is turned, locked and flipped at once; the second has none of these.
        items << image(90, true, true) << image(0, false, false);
        items << shape<KTDELine>(80, 20) << shape<KTDERectangle>(60, 40) << shape<KTDERoundedRectangle>(60, 40)
              << shape<KTDECircle>(40, 40) << shape<KTDEArc>(40, 40) << shape<KTDEPolygon>(40, 40)
              << shape<KTDEStar>(40, 40) << shape<KTDECircleBalloon>(60, 40)
              << shape<KTDERoundedRectangleBalloon>(60, 40) << shape<KTDEArrowPath>(60, 30) << freePath();
        items << mask();
        // The automatic recipient and sender items.
        auto address = std::make_shared<KTDEAutoAddress>();
        address->setVertical(v);
        // These sizes are points, with width and height exchanged for vertical text.
        address->setBounds(rect(v ? 90 : 220, v ? 250 : 90));
        address->setAddress23Size(2);
        address->setHyphenConvertType(3);
        address->setDetailFontSize(90);
        items << address;
        auto postal = std::make_shared<KTDEAutoPostalCode>();
        // 48.6 / 25.4 × 72 is about 137.8 points, the same width that the address sides give their
        // postal-code boxes.
        postal->setBounds(rect(137.8, 30)); // 48.6 mm
        postal->setPostCodePrintType(1);
        items << postal;
        auto senderPostal = std::make_shared<KTDEAutoSenderPostalCode>();
        senderPostal->setBounds(rect(80, 20));
        // Sender ID 1, while the sender block further down uses 0, so this design refers to two
        // different senders.
        senderPostal->setSenderID(1);
        items << senderPostal;
#ifdef VP_FIXTURE_HAS_NAME
        auto name = std::make_shared<KTDEAutoName>();
        name->setVertical(v);
        name->setBounds(rect(v ? 80 : 200, v ? 200 : 80));
        name->setValueForKey(qint64(2), QStringLiteral("nameAlignment"));
        items << name;
#endif
#ifdef VP_FIXTURE_HAS_BARCODE
        auto barcode = std::make_shared<KTDEAutoCustomerBarcode>();
        barcode->setBounds(rect(180, 12));
        barcode->setBarCodeWidth(5);
        items << barcode;
#endif
#ifdef VP_FIXTURE_HAS_QRCODE
        auto qr = std::make_shared<KTDEQRCode>();
        qr->setField(KTDEQRPayload::SenderName, QStringLiteral("山田 太郎"));
        qr->setField(KTDEQRPayload::Phone1, QStringLiteral("03-1234-5678"));
        qr->setField(KTDEQRPayload::EMail1, QStringLiteral("taro@example.jp"));
        qr->setCarrier(1);
        qr->setBounds(rect(60, 60));
        items << qr;
#endif
#ifdef VP_FIXTURE_HAS_SUBITEM
        auto subitem = std::make_shared<KTDESubitem>();
        subitem->setBounds(rect(100, 20));
        subitem->setSubitemName(QStringLiteral("会社名"));
        items << subitem;
#endif
#ifdef VP_FIXTURE_HAS_SENDER
        auto sender = std::make_shared<KTDEAutoSender>();
        sender->setVertical(v);
        sender->setBounds(rect(v ? 80 : 200, v ? 200 : 80));
        items << sender;
        // The sender block with options away from their defaults.
        auto block = std::make_shared<KTDESender>();
        block->setVertical(v);
        block->setBounds(rect(v ? 90 : 220, v ? 220 : 90));
        block->setSenderID(0);
        // The setting names are plain strings that the compiler cannot check, and the numbers are
        // wrapped as qint64 so that the variants hold that integer type.
        block->setSetting(QStringLiteral("senderLayout1"), qint64(2));
        block->setSetting(QStringLiteral("isPrintPronunciation"), true);
        block->setSetting(QStringLiteral("isContactLine12Join"), true);
        block->setSetting(QStringLiteral("nameArangement"), qint64(1));
        block->setSetting(QStringLiteral("contactConvertHyphen"), qint64(2));
        block->setSetting(QStringLiteral("detailFontSizeContact"), qint64(80));
        items << block;
#endif
        // Groups nested two deep, with a mask group at the bottom. Each member gets its own random
        // place on the page, so a group can spread over most of it.
        auto inner = std::make_shared<KTDEGroup>();
        auto groupedAddress = std::make_shared<KTDEAutoAddress>();
        groupedAddress->setVertical(!v);
        groupedAddress->setBounds(rect(120, 60));
        inner->setGroupItems({mask(), shape<KTDEStar>(30, 30), groupedAddress});
        auto outer = std::make_shared<KTDEGroup>();
        outer->setGroupItems({text(QStringLiteral("グループ"), !v, 0, false), inner, shape<KTDERectangle>(20, 20)});
        // Only the outer group is locked here; its members are left as they were made.
        outer->setLocked(true);
        items << outer;
        // The extras are drawn after everything else, so raising a count leaves the items above
        // unchanged for the same seed. The pattern repeats every six pictures: 0 is turned and
        // flipped, 1 plain, 2 flipped, 3 turned, 4 flipped, 5 plain.
        for (int i = 0; i < m_options.extraPictures; ++i)
            items << image(i % 3 == 0 ? 90 : 0, false, i % 2 == 0);
        // Even numbers follow the direction of the design and odd ones run against it. As
        // multiples of four are even, only texts in the design's own direction are turned.
        for (int i = 0; i < m_options.extraTextAreas; ++i)
            items << text(QStringLiteral("テキスト%1").arg(i), (i % 2 == 0) == v, i % 4 == 0 ? 30 : 0, i % 5 == 0);
        // Inserting at the list position keeps the order of the list, which relies on the document
        // being empty at the start.
        for (qsizetype i = 0; i < items.size(); ++i)
            m_doc.insertGraphicAtIndex(items[i], i);
    }

private:
    KTDEDocument &m_doc;
    // A copy, unlike the document, which is held by reference and has to outlive the builder.
    Options m_options;
    QRandomGenerator m_random;
};

// The usual A4 label sheets: labels across and down, label size and the
// margins that centre them on the sheet (millimetres, no gaps).
struct A4Sheet {
    // The count equals across times down. It is also the key that applyA4Sheet() searches for, so
    // it has to be unique in the table.
    int count, across, down;
    double width, height;
};
// Across times width must stay within 210 mm and down times height within 297 mm, or the centring
// margins become negative. The 70.0 mm labels use the full width, so their left margin is 0.
constexpr A4Sheet kA4Sheets[] = {
    {10, 2, 5, 86.4, 50.8}, {12, 2, 6, 86.4, 42.3}, {18, 2, 9, 86.4, 31.0},
    {21, 3, 7, 70.0, 42.3}, {24, 3, 8, 70.0, 33.9}, {44, 4, 11, 48.3, 25.4},
};

// A count that is not in the table leaves the sheet as it was, without reporting it.
void applyA4Sheet(KTDELabelProperties &sheet, int count)
{
    for (const A4Sheet &s : kA4Sheets) {
        if (s.count != count)
            continue;
        sheet.setPaperName(QStringLiteral("A4 %1面").arg(count));
        sheet.setPaperWidth(210);
        sheet.setPaperHeight(297);
        sheet.setLabelWidth(s.width);
        sheet.setLabelHeight(s.height);
        sheet.setNumberOfHorizontalLabels(s.across);
        sheet.setNumberOfVerticalLabels(s.down);
        sheet.setLabelHorizontalSpacing(0);
        sheet.setLabelVertilcalSpacing(0);
        // Half of what the labels leave free: for 10 labels (210 - 2 × 86.4) / 2 = 18.6 mm at the
        // left and (297 - 5 × 50.8) / 2 = 21.5 mm at the top.
        sheet.setPaperLeftMargin((210 - s.across * s.width) / 2);
        sheet.setPaperTopMargin((297 - s.down * s.height) / 2);
        return;
    }
}

} // namespace

QList<int> labelSheetCounts()
{
    QList<int> counts;
    for (const A4Sheet &s : kA4Sheets)
        counts << s.count;
    return counts;
}

void fill(KTDEDocument &document, const Options &options)
{
    // Undo stays off while the design is built and is turned on again at the end, so the two calls
    // have to remain a pair.
    document.undoManager()->disableUndoRegistration();
    switch (options.kind) {
    case Kind::Postcard:
        document.setLayoutSize(QSizeF(100, 148));
        break;
    case Kind::Envelope:
        // A default QSizeF counts as empty, as does one with a zero or negative side, and then the
        // standard size applies.
        document.setLayoutSize(options.envelopeSize.isEmpty() ? QSizeF(120, 235) : options.envelopeSize);
        break;
    case Kind::Labels: {
        KTDELabelProperties sheet;
        if (options.labelsPerSheet > 0)
            applyA4Sheet(sheet, options.labelsPerSheet);
        // Taken only after the sheet has been filled in, since the document receives this map and
        // not the sheet object.
        QVariantMap d = sheet.dictionaryPresentation();
        d.insert(QStringLiteral("printOrientation"), qint64(0));
        document.labelSheet().setLabelLayoutInfoDict(d);
        // The layout is one label, not the whole A4 page, and has to match the label size in the
        // map just stored.
        document.setLayoutSize(QSizeF(sheet.labelWidth(), sheet.labelHeight()));
        break;
    }
    }
    // Comes after the switch because the builder measures the page by the layout size set there.
    Builder(document, options).build();
    document.undoManager()->enableUndoRegistration();
    // The finished document starts with an empty undo history.
    document.undoManager()->removeAllActions();
}

} // namespace DesignFixtures
