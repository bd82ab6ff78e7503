// Item creation on the canvas: default sizes, shrinking to the sheet, the
// default places (centred, or the address items' places on a postcard), the
// 3 mm cascade past items already at a spot, and picture items.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEFileCheck.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTImageUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace {

constexpr double kCascadeMM = 3;

// Whether the class is KTDEPathObject or one of its kinds.
bool isPathClass(const QString &className)
{
    static QHash<QString, bool> cache;
    auto it = cache.find(className);
    if (it != cache.end())
        return *it;
    const KTDEObjectRef probe = KTDEObject::createWithClassName(className);
    const bool path = probe && dynamic_cast<KTDEPathObject *>(probe.get());
    cache.insert(className, path);
    return path;
}

// A picture item of the document with these bounds and pixels, not inserted.
std::shared_ptr<KTDEImage> pictureItem(KTDEDocument *document, const QRectF &bounds, const QImage &image)
{
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(document);
    item->setBounds(bounds);
    item->setImage(image);
    return item;
}

// Where the address items of a portrait postcard (100 x 148 mm) go when
// they are added from the tools: the postcodes over the card's printed
// postcode boxes (the recipient's 12 mm below the top edge and 8 mm from the
// right edge, the sender's at the bottom left), the address at the right, the
// name in the middle with the customer barcode between them, and the sender
// block above the sender's postcode. Other sheets centre new items.
std::optional<QPointF> postcardOriginOfClass(const QString &c, QSizeF layoutMM)
{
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

QSizeF KTDEDesignView::defaultSizeOfClass(const QString &c)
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
    return sizes.value(c, QSizeF(0, 0));
}

bool KTDEDesignView::shrinksProportionallyOfClass(const QString &c)
{
    static const QStringList exact = {QStringLiteral("KTDEImage"), QStringLiteral("KTDEAutoPostalCode"),
                                      QStringLiteral("KTDEAutoSenderPostalCode"), QStringLiteral("KTDEQRCode")};
    return exact.contains(c) || isPathClass(c);
}

QRectF KTDEDesignView::shrinkRectInBounds(const QRectF &R, const QRectF &B, bool proportional, const QString &c)
{
    // A rectangle without width or height never counts as contained.
    if (R.width() > 0 && R.height() > 0 && B.contains(R))
        return R;
    const QSizeF F(std::min(B.x() + B.width() - R.x(), R.width()), std::min(B.y() + B.height() - R.y(), R.height()));
    QSizeF size;
    if (!proportional) {
        size = F;
    } else if (c == QLatin1String("KTDELine")) {
        size = QSizeF(std::min(std::min(B.width(), B.height()) * std::sqrt(2.0), R.width()),
                      defaultSizeOfClass(c).height());
    } else {
        const double fw = R.width() > 0 ? F.width() / R.width() : 1;
        const double fh = R.height() > 0 ? F.height() / R.height() : 1;
        const double f = std::min(fw, fh);
        size = QSizeF(R.width() * f, R.height() * f);
    }
    return QRectF(R.topLeft(), size);
}

QSizeF KTDEDesignView::maxSizeOfClassInBoundsSize(const QString &c, QSizeF B)
{
    return shrinkRectInBounds(QRectF(QPointF(0, 0), defaultSizeOfClass(c)), QRectF(QPointF(0, 0), B),
                              shrinksProportionallyOfClass(c), c)
        .size();
}

QPointF KTDEDesignView::defaultOriginWithLayoutSizeInMM(QSizeF L, QSizeF S)
{
    return QPointF(std::max((L.width() - S.width()) / 2, 0.0), std::max((L.height() - S.height()) / 2, 0.0));
}

bool KTDEDesignView::equalValuesInMM(double a, double b)
{
    return std::fabs(roundToDecimalPlaces(2, a) - roundToDecimalPlaces(2, b)) < 0.1;
}

QPointF KTDEDesignView::newOriginForGraphicWithOrigin(KTDEObject *, QPointF O) const
{
    QList<KTDEObject *> rest = graphics();
    bool matched = true;
    while (matched) {
        matched = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            KTDEObject *g = rest[i];
            if (equalValuesInMM(g->xPositionInMM(), O.x()) && equalValuesInMM(g->yPositionInMM(), O.y())) {
                O += QPointF(kCascadeMM, kCascadeMM);
                rest.removeAt(i);
                matched = true;
                break;
            }
        }
    }
    return O;
}

QRectF KTDEDesignView::newBoundsForGraphic(KTDEObject *item)
{
    if (!m_document || !item)
        return QRectF();
    const QSizeF L = m_document->layoutSize();
    const QString c = item->className();
    const QSizeF S = maxSizeOfClassInBoundsSize(c, L);
    QPointF O = postcardOriginOfClass(c, L).value_or(defaultOriginWithLayoutSizeInMM(L, S));
    if (c == QLatin1String("KTDELine")) {
        if (O.x() == 0)
            O.rx() -= (S.width() - S.width() / std::sqrt(2.0)) / 2;
        KTDELine scratch;
        scratch.setBounds(toPoints(QRectF(O, S)));
        const QPointF P(scratch.xPositionInMM(), scratch.yPositionInMM());
        O += newOriginForGraphicWithOrigin(item, P) - P;
    } else {
        O = newOriginForGraphicWithOrigin(item, O);
    }
    return QRectF(O, S);
}

QPointF KTDEDesignView::moveVectorForGraphic(KTDEObject *item) const
{
    const QPointF P(item->xPositionInMM(), item->yPositionInMM());
    const QPointF N = newOriginForGraphicWithOrigin(item, P);
    return QPointF(KTDEUtil::convertPoint(N.x()), KTDEUtil::convertPoint(N.y())) - item->outerBounds().topLeft();
}

double KTDEDesignView::getResizeRatio(const QRectF &R, QSizeF s)
{
    if (s.width() != 0 && s.height() != 0)
        return std::min(R.width() / s.width(), R.height() / s.height());
    if (s.width() > 0)
        return R.width() / s.width();
    if (s.height() > 0)
        return R.height() / s.height();
    return 0;
}

KTDEObjectRef KTDEDesignView::createGraphicOfClass(const QString &className, const KTDEEvent *event,
                                                   bool selectAndInsert)
{
    if (className != QLatin1String("KTDEBezierPath") && m_isPenToolMode)
        endPenTool();
    endKorokoroStampMode();
    if (!m_document)
        return nullptr;
    vp::UndoManager *um = m_document->undoManager();
    // The step that only re-registers itself and names undo and redo
    // "Create Item"; the document's own insert and remove steps do the work.
    auto registerName = [this, um] { um->registerUndo(this, [this] { createGraphicOfClass(QString(), nullptr); }); };
    if (className.isEmpty() && !event) {
        registerName();
        um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
        return nullptr;
    }
    KTDEObjectRef item = KTDEObject::createWithClassName(className);
    if (!item)
        return nullptr;
    item->setDocument(m_document);
    m_creatingGraphic = item;
    const KTDEEvent none;
    if (!item->createWithEvent(event ? *event : none, this)) {
        m_creatingGraphic.reset();
        return item;
    }
    registerName();
    if (selectAndInsert) {
        m_document->insertGraphicAtIndex(item, 0);
        m_controller->selectGraphic(item.get());
        item->didCreateItemWithEvent(event ? *event : none, this);
        if (item->isEditable())
            startEditingGraphicWithEvent(item.get(), nullptr);
    } else {
        item->didCreateItemWithEvent(event ? *event : none, this);
    }
    um->setActionName(KTDEDesignItemController::undoString(QStringLiteral("Create Item")));
    registerName();
    m_creatingGraphic.reset();
    update();
    return item;
}

void KTDEDesignView::addGraphicOfClass(const QString &className)
{
    if (m_editingGraphic)
        endEditing();
    m_controller->clearSelection();
    if (className == QLatin1String("KTDEBezierPath")) {
        startPenTool();
        return;
    }
    createGraphicOfClass(className, nullptr);
}

KTDEObjectRef KTDEDesignView::setNewImageItemFromImage(const QImage &image)
{
    if (!m_document || image.isNull())
        return nullptr;
    endKorokoroStampMode();
    if (m_isPenToolMode) {
        endEditing();
        endPenTool();
    }
    const QRectF sheet = layoutRect();
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(m_document);
    QSizeF size = image.size();
    if (size.width() > sheet.width() || size.height() > sheet.height())
        size *= getResizeRatio(sheet, size);
    item->setBounds(QRectF(QPointF(sheet.width() / 2 - size.width() / 2, sheet.height() / 2 - size.height() / 2), size));
    const QPointF mm = newOriginForGraphicWithOrigin(item.get(), QPointF(item->xPositionInMM(), item->yPositionInMM()));
    item->setBounds(QRectF(QPointF(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y())), size));
    item->setImage(image);
    m_document->insertGraphicAtIndex(item, 0);
    m_controller->clearSelection();
    m_controller->selectGraphic(item.get());
    return item;
}

bool KTDEDesignView::makeNewImageFromContentsOfFile(const QString &path, QPointF P, bool select)
{
    if (!m_hasLayout || !m_document)
        return false;
    // Only regular files of a bounded size: a pipe or device would block.
    if (!KTDEFileCheck::isReadablePictureFile(path))
        return false;
    // Decoded no larger than a picture is kept.
    const QSize kept(KTDEImage::kMaxImageSide, KTDEImage::kMaxImageSide);
    vp::Error error;
    const QImage image = KTImageUtil::makeNewImageFromFile(path, kept, &error);
    if (image.isNull()) {
        explainUnreadablePicture(error);
        return false;
    }
    return placeNewPicture(image, P, select);
}

bool KTDEDesignView::placeNewPicture(const QImage &image, QPointF P, bool select)
{
    if (!m_hasLayout || !m_document || image.isNull() ||
        qint64(image.width()) * image.height() * 4 > KTDEImage::kMaxDecodedBytes)
        return false;
    const QRectF sheet = layoutRect();
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(m_document);
    QSizeF size = image.size();
    bool scaled = false;
    if (size.width() > sheet.width() || size.height() > sheet.height()) {
        size *= getResizeRatio(sheet, size);
        scaled = true;
    }
    QPointF c = P;
    if (scaled && P.x() >= 0 && P.x() <= sheet.width() && P.y() >= 0 && P.y() <= sheet.height())
        c = sheet.center();
    item->setBounds(QRectF(c - QPointF(size.width() / 2, size.height() / 2), size));
    item->setImage(image);
    item->moveBy(moveVectorForGraphic(item.get()));
    m_document->insertGraphicAtIndex(item, 0);
    if (select) {
        m_controller->clearSelection();
        m_controller->selectGraphic(item.get());
    }
    return true;
}

KTDEObjectRef KTDEDesignView::setNewImageItemNotResizeFromImage(const QImage &image, QPointF origin, QSizeF size)
{
    if (!m_document || image.isNull())
        return nullptr;
    auto item = pictureItem(m_document, QRectF(origin, size), image);
    m_document->insertGraphicAtIndex(item, 0);
    m_controller->clearSelection();
    m_controller->selectGraphic(item.get());
    return item;
}

KTDEObjectRef KTDEDesignView::setNewImageItemFromStampImage(const QImage &image, QPointF point, double magnification)
{
    if (!m_document || image.isNull() || !(magnification > 0))
        return nullptr;
    auto item = pictureItem(m_document, QRectF(point + m_bounds.topLeft(), QSizeF(image.size()) / magnification), image);
    m_document->insertGraphicAtIndex(item, 0);
    m_controller->clearSelection();
    m_creatingStampArray << item;
    return item;
}

void KTDEDesignView::selectCreatedStamp()
{
    QList<KTDEObject *> items;
    for (const auto &w : m_creatingStampArray)
        if (auto s = w.lock())
            items << s.get();
    m_controller->selectGraphics(items);
    setFocus(Qt::OtherFocusReason);
}

void KTDEDesignView::removeCreatedStamp()
{
    for (const auto &w : m_creatingStampArray)
        if (auto s = w.lock())
            m_controller->removeGraphic(s.get());
    setFocus(Qt::OtherFocusReason);
    update();
}
