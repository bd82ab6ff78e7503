// The creation rules of design items: default sizes, shrinking to the sheet,
// the default places and the cascade of items placed where others already
// are.
#include "Classes/DesignEditor/Items/KTDEItemFactory.h"

#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace {

// Creates items and works out the size and place of new ones in millimetres. newBoundsForGraphic()
// joins the rules: the default size is shrunk to the sheet, the origin comes from the postcard
// table or the centre, and the cascade moves it on in 3 mm steps while another item has the same
// position. moveVectorForGraphic() runs the same cascade for an existing item but answers in
// points.
constexpr double kCascadeMM = 3;

// Whether the class is KTDEPathObject or one of its kinds.
bool isPathClass(const QString &className)
{
    // Finding out takes a real instance for the cast, so each name is probed once and remembered.
    // A name the registry cannot create is remembered as false.
    static QHash<QString, bool> cache;
    auto it = cache.find(className);
    if (it != cache.end())
        return *it;
    const KTDEObjectRef probe = KTDEItemRegistry::createWithClassName(className);
    const bool path = probe && dynamic_cast<KTDEPathObject *>(probe.get());
    cache.insert(className, path);
    return path;
}

// Where the address items of a portrait postcard (100 x 148 mm) go when
// they are added from the tools: the postcodes over the card's printed
// postcode boxes (the recipient's 12 mm below the top edge and 8 mm from the
// right edge, the sender's at the bottom left), the address at the right, the
// name in the middle with the customer barcode between them, and the sender
// block above the sender's postcode. Other sheets centre new items.
std::optional<QPointF> postcardOriginOfClass(const QString &c, QSizeF layoutMM)
{
    // Half a millimetre of deviation is accepted, so 100.4 x 148 still matches. Width and height
    // are not interchangeable: a 148 x 100 sheet gets no fixed places.
    if (std::fabs(layoutMM.width() - 100) > 0.5 || std::fabs(layoutMM.height() - 148) > 0.5)
        return std::nullopt;
    static const QHash<QString, QPointF> origins = {
        {QStringLiteral("KTDEAutoPostalCode"), {43.7, 11.4}},
        {QStringLiteral("KTDEAutoAddress"), {73.7, 25}},
        {QStringLiteral("KTDEAutoCustomerBarcode"), {66.3, 28}},
        {QStringLiteral("KTDEAutoName"), {33.95, 28}},
        {QStringLiteral("KTDESender"), {6, 70.3}},
        {QStringLiteral("KTDEAutoSenderPostalCode"), {6, 133.3}},
    };
    const auto it = origins.constFind(c);
    if (it == origins.constEnd())
        return std::nullopt;
    return *it;
}

QRectF toPoints(const QRectF &mm)
{
    return QRectF(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()), KTDEUtil::convertPoint(mm.width()),
                  KTDEUtil::convertPoint(mm.height()));
}

} // namespace

KTDEObjectRef KTDEItemFactory::createItemOfClass(const QString &className) const
{
    // Null when the registry cannot create the class, so callers must check. The item gets its
    // document here but is not added to its graphics.
    KTDEObjectRef item = KTDEItemRegistry::createWithClassName(className);
    if (item)
        item->setDocument(&m_document);
    return item;
}

std::shared_ptr<KTDEImage> KTDEItemFactory::pictureItem(const QRectF &bounds, const QImage &image) const
{
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(&m_document);
    item->setBounds(bounds);
    item->setImage(image);
    return item;
}

QSizeF KTDEItemFactory::defaultSizeOfClass(const QString &c)
{
    static const QHash<QString, QSizeF> sizes = {
        {QStringLiteral("KTDETextArea"), {70, 30}},
        {QStringLiteral("KTDEImage"), {45, 45}},
        {QStringLiteral("KTDEAutoPostalCode"), {48.7, 8.9}},
        {QStringLiteral("KTDEAutoAddress"), {17.3, 95}},
        {QStringLiteral("KTDEAutoName"), {32.1, 91.1}},
        {QStringLiteral("KTDEAutoCustomerBarcode"), {7, 88.2}},
        {QStringLiteral("KTDEAutoSenderPostalCode"), {29.3, 6.7}},
        {QStringLiteral("KTDESender"), {24.7, 61}},
        {QStringLiteral("KTDEQRCode"), {45, 45}},
        {QStringLiteral("KTDEDate"), {60, 7}},
        {QStringLiteral("KTDESubitem"), {60, 6}},
        {QStringLiteral("KTDELine"), {63.3961, 0}},
        {QStringLiteral("KTDERectangle"), {45, 45}},
        {QStringLiteral("KTDECircle"), {45, 45}},
        {QStringLiteral("KTDEPolygon"), {45, 45}},
        {QStringLiteral("KTDERoundedRectangle"), {45, 45}},
        {QStringLiteral("KTDEStar"), {45, 45}},
        {QStringLiteral("KTDEArrowPath"), {45, 45}},
        // The balloon widths follow from the shapes' body and tail constants.
        {QStringLiteral("KTDECircleBalloon"), {22.5 * std::tan(55 * M_PI / 180) + 22.5, 45}},
        {QStringLiteral("KTDERoundedRectangleBalloon"), {45 * (0.4 + 1), 45}},
    };
    // A class without an entry gets 0 x 0.
    return sizes.value(c, QSizeF(0, 0));
}

bool KTDEItemFactory::shrinksProportionallyOfClass(const QString &c)
{
    static const QStringList exact = {QStringLiteral("KTDEImage"), QStringLiteral("KTDEAutoPostalCode"),
                                      QStringLiteral("KTDEAutoSenderPostalCode"), QStringLiteral("KTDEQRCode")};
    return exact.contains(c) || isPathClass(c);
}

// The top left corner stays where it is; only the size shrinks. A 45 x 45 rectangle at the origin
// of a 30 x 100 area has 30 x 45 left, which is the answer when not proportional. Proportionally
// the factors are 0.67 and 1, the smaller wins, and the result is 30 x 30.
QRectF KTDEItemFactory::shrinkRectInBounds(const QRectF &R, const QRectF &B, bool proportional, const QString &c)
{
    // A rectangle without width or height never counts as contained.
    if (R.width() > 0 && R.height() > 0 && B.contains(R))
        return R;
    const QSizeF F(std::min(B.x() + B.width() - R.x(), R.width()), std::min(B.y() + B.height() - R.y(), R.height()));
    QSizeF size;
    if (!proportional) {
        size = F;
    } else if (c == QLatin1String("KTDELine")) {
        // A line may be as long as the diagonal of a square on the shorter side: with 40 mm there,
        // the limit is 56.57 mm.
        size = QSizeF(std::min(std::min(B.width(), B.height()) * std::sqrt(2.0), R.width()),
                      defaultSizeOfClass(c).height());
    } else {
        // A side without length gets the factor 1, which avoids a division by zero and lets the
        // other side decide.
        const double fw = R.width() > 0 ? F.width() / R.width() : 1;
        const double fh = R.height() > 0 ? F.height() / R.height() : 1;
        const double f = std::min(fw, fh);
        size = QSizeF(R.width() * f, R.height() * f);
    }
    return QRectF(R.topLeft(), size);
}

QSizeF KTDEItemFactory::maxSizeOfClassInBoundsSize(const QString &c, QSizeF B)
{
    return shrinkRectInBounds(QRectF(QPointF(0, 0), defaultSizeOfClass(c)), QRectF(QPointF(0, 0), B),
                              shrinksProportionallyOfClass(c), c)
        .size();
}

// Centres the item, 45 mm on a 100 mm wide sheet starting at 27.5. An item larger than the sheet
// starts at its edge instead of at a negative place.
QPointF KTDEItemFactory::defaultOriginWithLayoutSizeInMM(QSizeF L, QSizeF S)
{
    return QPointF(std::max((L.width() - S.width()) / 2, 0.0), std::max((L.height() - S.height()) / 2, 0.0));
}

// The tolerance absorbs small differences between positions: 10 and 10.05 count as equal, 10 and
// 10.2 do not.
bool KTDEItemFactory::equalValuesInMM(double a, double b)
{
    return std::fabs(roundToDecimalPlaces(2, a) - roundToDecimalPlaces(2, b)) < 0.1;
}

// With items at (10, 10) and (13, 13), an origin of (10, 10) moves to (13, 13) and then to (16,
// 16). After a match the search starts over, because an item earlier in the list may lie at the
// new place. Each match takes one item off the local list, so the loop ends.
QPointF KTDEItemFactory::newOriginForGraphicWithOrigin(QPointF O) const
{
    QList<KTDEObject *> rest;
    for (const KTDEObjectRef &g : m_document.graphics())
        rest << g.get();
    bool matched = true;
    while (matched) {
        matched = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            KTDEObject *g = rest[i];
            if (equalValuesInMM(g->valueInMM(KTDEMMField::XPosition), O.x()) && equalValuesInMM(g->valueInMM(KTDEMMField::YPosition), O.y())) {
                O += QPointF(kCascadeMM, kCascadeMM);
                rest.removeAt(i);
                matched = true;
                break;
            }
        }
    }
    return O;
}

QRectF KTDEItemFactory::newBoundsForGraphic(const KTDEObject &item) const
{
    const QSizeF L = m_document.layoutSize();
    const QString c = item.className();
    const QSizeF S = maxSizeOfClassInBoundsSize(c, L);
    QPointF O = postcardOriginOfClass(c, L).value_or(defaultOriginWithLayoutSizeInMM(L, S));
    if (c == QLatin1String("KTDELine")) {
        // A line as wide as the sheet or wider starts at 0 and would sit off centre. At 56.57 mm
        // on a 40 mm wide sheet it moves left by (56.57 - 40) / 2 = 8.28, which puts its middle at
        // 20.
        if (O.x() == 0)
            O.rx() -= (S.width() - S.width() / std::sqrt(2.0)) / 2;
        // The cascade compares reported positions, which for a line need not be the corner of its
        // box. A scratch line supplies that position, and only the shift the cascade finds is
        // added to the origin.
        KTDELine scratch;
        scratch.setBounds(toPoints(QRectF(O, S)));
        const QPointF P(scratch.valueInMM(KTDEMMField::XPosition), scratch.valueInMM(KTDEMMField::YPosition));
        O += newOriginForGraphicWithOrigin(P) - P;
    } else {
        O = newOriginForGraphicWithOrigin(O);
    }
    return QRectF(O, S);
}

// An item already in the document matches its own position, so it moves at least one step. The new
// place is converted to points before the outer corner is subtracted.
QPointF KTDEItemFactory::moveVectorForGraphic(const KTDEObject &item) const
{
    const QPointF P(item.valueInMM(KTDEMMField::XPosition), item.valueInMM(KTDEMMField::YPosition));
    const QPointF N = newOriginForGraphicWithOrigin(P);
    return QPointF(KTDEUtil::convertPoint(N.x()), KTDEUtil::convertPoint(N.y())) - item.outerBounds().topLeft();
}

// The largest scale at which the size still fits: 200 x 200 in 100 x 50 gives 0.5 and 0.25, so
// 0.25. A side of 0 is left out to avoid dividing by it, and with both 0 the answer is 0.
double KTDEItemFactory::getResizeRatio(const QRectF &R, QSizeF s)
{
    if (s.width() != 0 && s.height() != 0)
        return std::min(R.width() / s.width(), R.height() / s.height());
    if (s.width() > 0)
        return R.width() / s.width();
    if (s.height() > 0)
        return R.height() / s.height();
    return 0;
}
