// The design item base: life cycle, undoable settings, geometry, drawing,
// handles, hit testing, editing protocol and the property-list form.
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

QHash<QString, KTDEObject::Factory> &registry()
{
    static QHash<QString, KTDEObject::Factory> r;
    return r;
}

KTDEUsageReport::Sender &usageSender()
{
    static KTDEUsageReport::Sender s;
    return s;
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// max(v, minimum), a minimum that is not a number being ignored.
double atLeast(double v, double minimum) { return std::isnan(minimum) ? v : std::max(v, minimum); }

QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

const QString kClass = QStringLiteral("Class");

// Largest coordinate accepted from outside data, in points (about 35 m).
constexpr double kMaxCoordinate = 1.0e5;

} // namespace

void KTDEUsageReport::setSender(Sender sender) { usageSender() = std::move(sender); }

void KTDEUsageReport::send(const QString &functionID)
{
    if (usageSender())
        usageSender()(functionID, QString::fromLatin1(kClickActionID), QString(), QString());
}

void KTDEUsageReport::send(const QString &functionID, const QString &actionID, const QString &option1,
                           const QString &option2)
{
    if (usageSender())
        usageSender()(functionID, actionID, option1, option2);
}

// ---------------------------------------------------------------- life cycle

KTDEObject::KTDEObject()
{
    vp::Color::registerArchiveCoder();
    setBounds(QRectF(0, 0, 1, 1));
    m_geometry.setAngle(0);
    m_fillColor = KTDEMakeColor(vp::Color::white());
    m_drawsFill = false;
    m_strokeColor = KTDEMakeColor(vp::Color::black());
    m_drawsStroke = true;
    m_lineWidth = 1;
    m_rotateHandle = std::make_shared<KTDERotateHandle>();
    m_origBounds = QRectF();
    m_startPoint = QPointF();
    m_isLocked = false;
    m_rotationUnit = 0;
}

KTDEObject::~KTDEObject() = default;

void KTDEObject::registerClass(const QString &className, Factory factory)
{
    registry().insert(className, std::move(factory));
}

bool KTDEObject::isRegisteredClass(const QString &className) { return registry().contains(className); }

std::shared_ptr<KTDEObject> KTDEObject::createWithClassName(const QString &className)
{
    auto it = registry().constFind(className);
    if (it == registry().constEnd())
        return nullptr;
    return (*it)();
}

void KTDEObject::copyBaseTo(KTDEObject &c) const
{
    c.setBounds(bounds());
    c.m_fillColor = m_fillColor;
    c.m_drawsFill = m_drawsFill;
    c.m_strokeColor = m_strokeColor;
    c.m_drawsStroke = m_drawsStroke;
    c.m_lineWidth = m_lineWidth;
    // Each item moves its own handle.
    c.m_customHandle = m_customHandle ? m_customHandle->clone() : nullptr;
}

std::shared_ptr<KTDEObject> KTDEObject::copy() const
{
    auto c = createWithClassName(className());
    if (!c)
        c = std::make_shared<KTDEObject>();
    copyBaseTo(*c);
    return c;
}

// ---------------------------------------------------------------- document link

void KTDEObject::setDocument(KTDEDocument *document)
{
    m_document = document ? document->lifetimeToken() : std::weak_ptr<KTDEDocument *>();
}

KTDEDocument *KTDEObject::document() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

vp::UndoManager *KTDEObject::undoManager() const
{
    KTDEDocument *d = document();
    return d ? d->undoManager() : nullptr;
}

void KTDEObject::registerUndoAction(std::function<void()> action)
{
    if (vp::UndoManager *um = undoManager())
        um->registerUndo(this, std::move(action));
}

void KTDEObject::setUndoActionName(const QString &key)
{
    if (vp::UndoManager *um = undoManager())
        um->setActionName(vp::localizedString(key, QStringLiteral("UndoStrings")));
}

void KTDEObject::didChange()
{
    if (KTDEDocument *d = document())
        d->invalidateGraphic(this);
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTDEObjectDidChange"), this);
}

KTDEDesignViewInterface *KTDEObject::designView() const
{
    KTDEDocument *d = document();
    return d ? d->designView() : nullptr;
}

double KTDEObject::drawingScaleWithView(const KTDEDesignViewInterface *view)
{
    if (!view)
        return 1.0;
    const double s = view->adjustedScaleFactor();
    return s > 0 ? s : 1.0;
}

// ---------------------------------------------------------------- fill and stroke

void KTDEObject::setDrawsFill(bool on)
{
    if (on == m_drawsFill)
        return;
    const bool old = m_drawsFill;
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setDrawsFill(old); });
    m_drawsFill = on;
    didChange();
}

void KTDEObject::setFillColor(const KTDEColorRef &color)
{
    if (color == m_fillColor)
        return;
    const KTDEColorRef old = m_fillColor;
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setFillColor(old); });
    m_fillColor = color;
    didChange();
}

void KTDEObject::setBackgroundColor(const KTDEColorRef &color)
{
    if (color != m_fillColor) {
        const KTDEColorRef old = m_fillColor;
        registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setBackgroundColor(old); });
        m_fillColor = color;
        didChange();
    }
    setDrawsFill(color != nullptr);
}

void KTDEObject::setDrawsStroke(bool on)
{
    if (on == m_drawsStroke)
        return;
    const bool old = m_drawsStroke;
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setDrawsStroke(old); });
    m_drawsStroke = on;
    didChange();
}

void KTDEObject::setStrokeColor(const KTDEColorRef &color)
{
    if (color != m_strokeColor) {
        const KTDEColorRef old = m_strokeColor;
        registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setStrokeColor(old); });
        m_strokeColor = color;
        didChange();
    }
    setDrawsStroke(color != nullptr);
}

void KTDEObject::setStrokeLineWidth(double width)
{
    if (width == m_lineWidth || std::isnan(width))
        return;
    const double old = m_lineWidth;
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setStrokeLineWidth(old); });
    setDrawsStroke(width >= 0);
    m_lineWidth = width < 0 ? 0 : width;
    didChange();
}

// ---------------------------------------------------------------- lock

void KTDEObject::setLocked(bool on)
{
    if (!lockable() || on == m_isLocked)
        return;
    const bool old = m_isLocked;
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setLocked(old); });
    m_isLocked = on;
    if (on && isEditing())
        endEditing();
    didChange();
}

void KTDEObject::setNeedsDisplayWithUndo()
{
    registerUndo<KTDEObject>(this, [](KTDEObject &o) { o.setNeedsDisplayWithUndo(); });
    if (KTDEDesignViewInterface *v = designView())
        v->setNeedsDisplay();
}

void KTDEObject::prv_performResizeViewWithScroll()
{
    KTDEDocument *d = document();
    if (!d)
        return;
    for (KTDEDocumentWindowController *c : d->windowControllers())
        c->resizeLayoutViewWithScrollObject(this);
}

void KTDEObject::prv_setCustomHandle(const std::shared_ptr<KTDEAbstractCustomHandle> &handle)
{
    m_customHandle = handle;
}

QString KTDEObject::description() const
{
    QStringList parts;
    const QVariantMap p = propertyListRepresentation();
    for (auto it = p.constBegin(); it != p.constEnd(); ++it)
        parts << QStringLiteral("%1 = %2").arg(it.key(), it.value().toString());
    return QStringLiteral("{%1}").arg(parts.join(QStringLiteral("; ")));
}

// ---------------------------------------------------------------- geometry

std::optional<vp::BezierPath> KTDEObject::rotatedPath() const
{
    vp::BezierPath p;
    const QPolygonF poly = m_geometry.rotatedPath();
    if (poly.size() >= 4) {
        p.moveTo(poly[0]);
        for (int i = 1; i < 4; ++i)
            p.lineTo(poly[i]);
        p.closePath();
    }
    return p;
}

void KTDEObject::setBounds(const QRectF &r)
{
    const QRectF old = m_geometry.bounds();
    if (sameRect(r, old))
        return;
    if (!m_manipulatingBounds) {
        didChange();
        registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setBounds(old); });
        if (auto h = m_customHandle) {
            const bool under = h->isUnderBoundsManipulation();
            const double dx = under ? h->originalDistanceX() : h->distanceX();
            const double dy = under ? h->originalDistanceY() : h->distanceY();
            const double ox = h->originalDistanceX(), oy = h->originalDistanceY();
            registerUndoAction([h, dx, dy, ox, oy] {
                h->setDistanceX(dx);
                h->setDistanceY(dy);
                h->setOriginalDistanceX(ox);
                h->setOriginalDistanceY(oy);
            });
        }
    }
    m_geometry.setBounds(r);
    vp::UndoManager *um = undoManager();
    if (m_customHandle && !(um && um->isUndoing()))
        m_customHandle->updateWithFigureRectWithOriginal(r, old);
    if (!m_manipulatingBounds) {
        didChange();
        prv_performResizeViewWithScroll();
    }
}

QPointF KTDEObject::pointOnKnobCenter(qint64 knob, const QRectF &b)
{
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    switch (knob) {
    case 1: return QPointF(x, y);
    case 2: return QPointF(x + w / 2, y);
    case 3: return QPointF(x + w, y);
    case 4: return QPointF(x, y + h / 2);
    case 5: return QPointF(x + w, y + h / 2);
    case 6: return QPointF(x, y + h);
    case 7: return QPointF(x + w / 2, y + h);
    case 8: return QPointF(x + w, y + h);
    default: return QPointF();
    }
}

QPointF KTDEObject::rotatedKnobCenter(qint64 knob) const
{
    return m_geometry.rotatePoint(pointOnKnobCenter(knob, bounds()));
}

void KTDEObject::setBoundsRotation(double degrees)
{
    if (!m_manipulatingBounds) {
        didChange();
        const double old = angle();
        registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setBoundsRotation(old); });
    }
    setAngle(degrees);
    if (!m_manipulatingBounds) {
        didChange();
        prv_performResizeViewWithScroll();
    }
}

void KTDEObject::setAngle(double degrees)
{
    if (!isRotatable() || degrees == m_geometry.angle() || !std::isfinite(degrees))
        return;
    if (m_rotationUnit != 0)
        degrees = KTDEGeometry::roundAngleWithUnit(degrees, m_rotationUnit);
    m_geometry.setAngle(degrees);
}

void KTDEObject::setAngleWithUndo(double degrees)
{
    if (degrees == angle())
        return;
    const double old = angle();
    registerUndo<KTDEObject>(this, [old](KTDEObject &o) { o.setAngleWithUndo(old); });
    setAngle(degrees);
    didChange();
}

void KTDEObject::setBoundsRotationNoUndo(double degrees)
{
    vp::UndoManager *um = undoManager();
    if (um)
        um->disableUndoRegistration();
    setBoundsRotation(degrees);
    if (um)
        um->enableUndoRegistration();
}

void KTDEObject::startBoundsManipulation()
{
    m_manipulatingBounds = true;
    m_origBounds = bounds();
    if (m_customHandle)
        m_customHandle->startManipulateOuterBounds(m_origBounds);
}

void KTDEObject::stopBoundsManipulation()
{
    if (!m_manipulatingBounds)
        return;
    m_manipulatingBounds = false;
    const QRectF cur = m_geometry.bounds();
    if (!sameRect(cur, m_origBounds)) {
        m_geometry.setBounds(m_origBounds);
        setBounds(cur);
        m_origBounds = cur;
    }
    if (m_customHandle)
        m_customHandle->stopManipulateOuterBounds(m_geometry.bounds());
}

void KTDEObject::moveBy(QPointF d)
{
    if (!m_printing && !movable())
        return;
    setBounds(bounds().translated(d));
}

void KTDEObject::moveByKeyBoard(QPointF d)
{
    if (movable())
        moveBy(d);
}

qint64 KTDEObject::counterKnob(qint64 k) { return (k >= 1 && k <= 8) ? 9 - k : 0; }

qint64 KTDEObject::flipKnobHorizontal(qint64 k, bool horizontal)
{
    static const qint64 h[9] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
    static const qint64 v[9] = {0, 6, 7, 8, 4, 5, 1, 2, 3};
    if (k < 1 || k > 8)
        return 0;
    return horizontal ? h[k] : v[k];
}

QSizeF KTDEObject::minSize() const
{
    const double v = KTDEUtil::convertPoint(double(0.4f));
    return QSizeF(v, v);
}

QSizeF KTDEObject::maxSize() const
{
    const double v = KTDEUtil::convertPoint(std::numeric_limits<double>::max());
    return QSizeF(v, v);
}

namespace {
bool inLeftColumn(qint64 k) { return k == 1 || k == 4 || k == 6; }
bool inRightColumn(qint64 k) { return k == 3 || k == 5 || k == 8; }
bool inTopRow(qint64 k) { return k == 1 || k == 2 || k == 3; }
bool inBottomRow(qint64 k) { return k == 6 || k == 7 || k == 8; }
} // namespace

QRectF KTDEObject::resizeFixedRatioTrueOfBounds(const QRectF &B, const QRectF &O, qint64 k, QSizeF M,
                                                QPointF P) const
{
    if (k < 1 || k > 8)
        return B;
    const double L = B.x(), R = B.x() + B.width(), T = B.y(), Bot = B.y() + B.height();
    const double s0 = std::max(B.width() != 0 ? M.width() / B.width() : 0.0,
                               B.height() != 0 ? M.height() / B.height() : 0.0);
    auto nn = [](double v) { return v < 0 ? 0.0 : v; };
    const bool needW = k != 2 && k != 7, needH = k != 4 && k != 5;
    double s = 0;
    bool zeroDivisor = (needW && B.width() == 0) || (needH && B.height() == 0);
    if (!zeroDivisor) {
        const double wl = nn(R - P.x()) / B.width(), wr = nn(P.x() - L) / B.width();
        const double ht = nn(Bot - P.y()) / B.height(), hb = nn(P.y() - T) / B.height();
        switch (k) {
        case 1: s = std::min(wl, ht); break;
        case 2: s = ht; break;
        case 3: s = std::min(wr, ht); break;
        case 4: s = wl; break;
        case 5: s = wr; break;
        case 6: s = std::min(wl, hb); break;
        case 7: s = hb; break;
        case 8: s = std::min(wr, hb); break;
        }
    }
    const QSizeF base = zeroDivisor ? O.size() : B.size();
    s = std::max(s, s0);
    const double w = s * base.width(), h = s * base.height();
    const double cx = B.center().x(), cy = B.center().y();
    switch (k) {
    case 1: return QRectF(R - w, Bot - h, w, h);
    case 2: return QRectF(cx - w / 2, Bot - h, w, h);
    case 3: return QRectF(L, Bot - h, w, h);
    case 4: return QRectF(R - w, cy - h / 2, w, h);
    case 5: return QRectF(L, cy - h / 2, w, h);
    case 6: return QRectF(R - w, T, w, h);
    case 7: return QRectF(cx - w / 2, T, w, h);
    default: return QRectF(L, T, w, h);
    }
}

qint64 KTDEObject::resizeByMovingKnob(qint64 knob, QPointF q, bool f)
{
    qint64 k = knob;
    const QRectF B = bounds();
    const QRectF O = B;
    const QPointF P = m_geometry.reversePoint(q);
    qint64 C = counterKnob(k);
    const QPointF A = m_geometry.rotatePoint(pointOnKnobCenter(C, B));
    const QSizeF M = minSize();
    const double R = B.x() + B.width(), L = B.x(), T = B.y(), Bot = B.y() + B.height();
    QRectF N = B;
    if (k < 1 || k > 8)
        return k;
    if (!isFixedRatio() && !f) {
        double w = B.width(), h = B.height();
        if (inLeftColumn(k)) {
            if (P.x() <= R) {
                w = atLeast(R - P.x(), M.width());
            } else {
                w = atLeast(P.x() - R, M.width());
                k = flipKnobHorizontal(k, true);
                C = flipKnobHorizontal(C, true);
            }
        } else if (inRightColumn(k)) {
            if (P.x() >= L) {
                w = atLeast(P.x() - L, M.width());
            } else {
                w = atLeast(R - P.x(), M.width());
                k = flipKnobHorizontal(k, true);
                C = flipKnobHorizontal(C, true);
            }
        }
        if (inTopRow(k)) {
            if (P.y() <= Bot) {
                h = atLeast(Bot - P.y(), M.height());
            } else {
                h = atLeast(P.y() - Bot, M.height());
                k = flipKnobHorizontal(k, false);
                C = flipKnobHorizontal(C, false);
            }
        } else if (inBottomRow(k)) {
            if (P.y() >= T) {
                h = atLeast(P.y() - T, M.height());
            } else {
                h = atLeast(Bot - P.y(), M.height());
                k = flipKnobHorizontal(k, false);
                C = flipKnobHorizontal(C, false);
            }
        }
        N = QRectF(B.x(), B.y(), w, h);
    } else {
        if ((inLeftColumn(k) && P.x() > R) || (inRightColumn(k) && P.x() < L)) {
            k = flipKnobHorizontal(k, true);
            C = flipKnobHorizontal(C, true);
        }
        if ((inTopRow(k) && P.y() > Bot) || (inBottomRow(k) && P.y() < T)) {
            k = flipKnobHorizontal(k, false);
            C = flipKnobHorizontal(C, false);
        }
        N = resizeFixedRatioTrueOfBounds(B, O, k, M, P);
    }
    // Keep the opposite knob where it was on screen.
    m_geometry.setBounds(N);
    const QPointF A2 = m_geometry.rotatePoint(pointOnKnobCenter(C, N));
    N.translate(A - A2);
    m_geometry.setBounds(N);
    const QRectF R1 = N;
    QRectF rect = R1;
    if (k == knob && isSnapToObject())
        rect = snapResizeBounds(R1, O, k, QPointF(R1.x() - O.x(), R1.y() - O.y()), f);
    if (m_customHandle)
        m_customHandle->updateWithFigureRectWithOriginal(rect, O);
    KTDEDesignViewInterface *view = designView();
    const QSizeF sm = snapMinSize();
    const double rw = roundToDecimalPlaces(6, rect.width()), rh = roundToDecimalPlaces(6, rect.height());
    const double mw = roundToDecimalPlaces(6, sm.width()), mh = roundToDecimalPlaces(6, sm.height());
    if (!f && !m_isFixedRatio) {
        if (!(rw > mw)) {
            rect.setX(R1.x());
            rect.setWidth(R1.width());
            if (view)
                view->snapEngine().setHorizontalHapticFeedBack(0);
        }
        if (!(rh > mh)) {
            rect.setY(R1.y());
            rect.setHeight(R1.height());
            if (view)
                view->snapEngine().setVerticalHapticFeedBack(0);
        }
    } else if (!(rw > mw) || !(rh > mh)) {
        rect = R1;
        if (view) {
            view->snapEngine().setHorizontalHapticFeedBack(0);
            view->snapEngine().setVerticalHapticFeedBack(0);
        }
    }
    if (view)
        view->snapEngine().performCollectedFeedback();
    setBounds(rect);
    if (view) {
        view->snapLineConfirm();
        view->setNeedsDisplay();
    }
    return k;
}

void KTDEObject::setXPosition(double v)
{
    QRectF r = bounds();
    r.moveLeft(v);
    setBounds(r);
}
void KTDEObject::setYPosition(double v)
{
    QRectF r = bounds();
    r.moveTop(v);
    setBounds(r);
}
void KTDEObject::setWidth(double v)
{
    QRectF r = bounds();
    r.setWidth(v);
    setBounds(r);
}
void KTDEObject::setHeight(double v)
{
    QRectF r = bounds();
    r.setHeight(v);
    setBounds(r);
}

double KTDEObject::xPositionInMM() const { return KTDEUtil::convertMm(outerBounds().x()); }
double KTDEObject::yPositionInMM() const { return KTDEUtil::convertMm(outerBounds().y()); }
double KTDEObject::widthInMM() const { return KTDEUtil::convertMm(bounds().width()); }
double KTDEObject::heightInMM() const { return KTDEUtil::convertMm(bounds().height()); }

void KTDEObject::setXPositionInMM(double mm)
{
    moveBy(QPointF(KTDEUtil::convertPoint(mm) - outerBounds().x(), 0));
}

void KTDEObject::setYPositionInMM(double mm)
{
    moveBy(QPointF(0, KTDEUtil::convertPoint(mm) - outerBounds().y()));
}

void KTDEObject::setWidthInMM(double mm)
{
    if (!widthEditable() || !std::isfinite(mm))
        return;
    const QRectF B = bounds();
    const QRectF OB = outerBounds();
    double w = KTDEUtil::convertPoint(mm);
    const QSizeF mn = KTDEObject::minSize(), mx = maxSize();
    if (w < mn.width())
        w = mn.width();
    else if (w > mx.width())
        w = mx.width();
    double h = B.height();
    if (isFixedRatio() && B.width() != 0)
        h = w / B.width() * B.height();
    setBounds(QRectF(B.x(), B.y(), w, h));
    const QPointF shift = outerBounds().topLeft() - OB.topLeft();
    setBounds(bounds().translated(-shift));
}

void KTDEObject::setHeightInMM(double mm)
{
    if (!heightEditable() || !std::isfinite(mm))
        return;
    const QRectF B = bounds();
    const QRectF OB = outerBounds();
    double h = KTDEUtil::convertPoint(mm);
    const QSizeF mn = KTDEObject::minSize(), mx = maxSize();
    if (h < mn.height())
        h = mn.height();
    else if (h > mx.height())
        h = mx.height();
    double w = B.width();
    if (isFixedRatio() && B.height() != 0)
        w = h / B.height() * B.width();
    setBounds(QRectF(B.x(), B.y(), w, h));
    const QPointF shift = outerBounds().topLeft() - OB.topLeft();
    setBounds(bounds().translated(-shift));
}

bool KTDEObject::isCreating() const { return sameRect(m_origBounds, QRectF(0, 0, 1, 1)); }
bool KTDEObject::isSizeChanging() const { return bounds().size() != m_origBounds.size(); }
bool KTDEObject::isMoving() const
{
    return bounds().size() == m_origBounds.size() && bounds().topLeft() != m_origBounds.topLeft();
}

qint64 KTDEObject::directionOfCreating() const
{
    const double x = bounds().x(), y = bounds().y(), sx = m_startPoint.x(), sy = m_startPoint.y();
    if (sx == x) {
        if (sy > y)
            return 1;
        if (sy == y)
            return 2;
    } else if (sx > x) {
        if (sy > y)
            return -1;
        if (sy == y)
            return -2;
    }
    return 0;
}

int KTDEObject::xPositionCompare(const KTDEObject &o) const
{
    const double a = bounds().x(), b = o.bounds().x();
    return a < b ? -1 : (a == b ? 0 : 1);
}

int KTDEObject::yPositionCompare(const KTDEObject &o) const
{
    const double a = bounds().y(), b = o.bounds().y();
    return a < b ? -1 : (a == b ? 0 : 1);
}

// ---------------------------------------------------------------- drawing

void KTDEObject::drawPath(QPainter &p, const vp::BezierPath &path) const
{
    if (drawsFill() && m_fillColor)
        path.fill(p, m_fillColor->toQColor());
    if (drawsStroke() && m_strokeColor)
        path.stroke(p, m_strokeColor->toQColor());
}

void KTDEObject::drawItem(QPainter &p, KTDEDesignViewInterface *, bool)
{
    if (auto path = bezierPath())
        drawPath(p, *path);
}

void KTDEObject::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    p.save();
    // An unturned item needs no transform: a set one costs a printed page a
    // graphics state of its own.
    if (!m_geometry.affine().isIdentity())
        p.setTransform(m_geometry.affine(), true);
    drawItem(p, view, selected);
    p.restore();
    if (selected)
        drawHandlesInView(p, view);
    if (view)
        view->resetCursorRects();
}

void KTDEObject::drawHilightInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    p.save();
    p.setTransform(m_geometry.affine(), true);
    drawItem(p, view, selected);
    drawHilightMaskInView(p, view, selected);
    p.restore();
    if (selected)
        drawHandlesInView(p, view);
    if (view)
        view->resetCursorRects();
}

vp::Color KTDEObject::hilightMaskColor() { return vp::Color::fromRGB(127 / 255.0, 1, 1, 0.6); }
vp::Color KTDEObject::hilightLineColor() { return vp::Color::fromRGB(0, 139 / 255.0, 1, 1); }

QRectF KTDEObject::drawingBounds() const
{
    const double s = drawingScale();
    const double k = std::floor(4.0 / s);
    double grow = 51 + k;
    const double half = m_lineWidth / 2 + 1;
    if (drawsStroke() && k < half)
        grow = 51 + 11.5 * half;
    return outerBounds().adjusted(-grow, -grow, grow, grow);
}

void KTDEObject::drawOverLaysInView(QPainter &p, KTDEDesignViewInterface *view) { drawHandlesInView(p, view); }

// ---------------------------------------------------------------- knobs and handles

qint64 KTDEObject::knobUnderPoint(QPointF point) const
{
    const double s = drawingScale();
    const QPointF q = m_geometry.reversePoint(point);
    const double half = 3 + 1 / s;
    const qint64 mask = knobMask();
    for (qint64 k = 1; k <= 8; ++k) {
        if (!(mask & (qint64(1) << k)))
            continue;
        const QPointF c = pointOnKnobCenter(k, bounds());
        if (std::fabs(q.x() - c.x()) <= half && std::fabs(q.y() - c.y()) <= half)
            return k;
    }
    return 0;
}

void KTDEObject::prv_drawLockedHandleAtPoint(QPainter &p, QPointF, KTDEDesignViewInterface *view, const QRectF &r)
{
    const double s = drawingScaleWithView(view);
    const double d = 1 / s;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor outer = QColor::fromRgbF(84 / 255.0, 84 / 255.0, 84 / 255.0);
    const QColor inner = QColor::fromRgbF(230 / 255.0, 230 / 255.0, 230 / 255.0);
    p.setPen(QPen(outer, 3 / s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x - d, y - d), QPointF(x + w + d, y + h + d));
    p.drawLine(QPointF(x + w + d, y - d), QPointF(x - d, y + h + d));
    p.setPen(QPen(inner, 1 / s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x + d, y + d), QPointF(x + w - d, y + h - d));
    p.drawLine(QPointF(x + w - d, y + d), QPointF(x + d, y + h - d));
    p.restore();
}

void KTDEObject::drawHandleAtPoint(QPainter &p, QPointF point, KTDEDesignViewInterface *view)
{
    const double s = drawingScaleWithView(view);
    const QPointF c = m_geometry.rotatePoint(point);
    QRectF r(c.x() - 3 / s, c.y() - 3 / s, 6 / s, 6 / s);
    if (view)
        r = view->centerScanRect(r);
    if (isLocked()) {
        prv_drawLockedHandleAtPoint(p, point, view, r);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(r, Qt::white);
    p.setPen(QPen(QColor::fromRgbF(84 / 255.0, 84 / 255.0, 84 / 255.0), 2 / s));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

void KTDEObject::drawHandlesInView(QPainter &p, KTDEDesignViewInterface *view)
{
    if (!isEditMode(view)) {
        if (auto *img = dynamic_cast<KTDEImage *>(this); img && img->className() == QStringLiteral("KTDEImage") &&
                                                          !img->isMovable())
            return;
    }
    if (view && view->isRotating())
        return;
    drawRotateHandleInView(p, view);
    drawKnobsInView(p, view);
    if (!m_manipulatingBounds && !m_rotating && !isLocked())
        drawCustomHandleInView(p, view);
}

void KTDEObject::drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const qint64 mask = knobMask();
    for (qint64 k = 1; k <= 8; ++k)
        if (mask & (qint64(1) << k))
            drawHandleAtPoint(p, pointOnKnobCenter(k, bounds()), view);
}

void KTDEObject::drawRotateHandleInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const double s = drawingScaleWithView(view);
    const QRectF b = bounds();
    m_rotateHandle->drawRotateHandleAtPoint(p, QPointF(b.x() + b.width() / 2, b.y() - 20 / s), view, s, m_geometry);
}

std::optional<vp::BezierPath> KTDEObject::rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *view) const
{
    if (!m_customHandle)
        return std::nullopt;
    const QRectF r = m_customHandle->handleRectWithFigureRectWithScale(bounds(), drawingScaleWithView(view));
    return vp::BezierPath::withOvalInRect(r).transformed(m_geometry.affine());
}

void KTDEObject::drawCustomHandleInView(QPainter &p, KTDEDesignViewInterface *view)
{
    auto path = rotatedCustomHandlePathWithView(view);
    if (!path)
        return;
    const double s = drawingScaleWithView(view);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    path->fill(p, QColor::fromRgbF(1 / 255.0, 128 / 255.0, 254 / 255.0));
    vp::BezierPath outline = *path;
    outline.setLineWidth(1 / s);
    outline.stroke(p, Qt::white);
    p.restore();
}

bool KTDEObject::customHandleUnderPoint(QPointF point) const
{
    if (!m_customHandle)
        return false;
    const QRectF r = m_customHandle->handleRectWithFigureRectWithScale(bounds(), drawingScale());
    const QRectF box = m_geometry.rotateRect(r).boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    return box.contains(point);
}

QPointF KTDEObject::customHandlePoint() const
{
    if (!m_customHandle)
        return QPointF();
    return m_geometry.rotatePoint(m_customHandle->handlePointWithFigureRect(bounds()));
}

void KTDEObject::moveCustomHandleWithPoint(QPointF point)
{
    if (!m_customHandle)
        return;
    const QPointF h = m_customHandle->handlePointWithFigureRect(bounds());
    const QPointF p = m_geometry.reversePoint(point);
    if (h != p) {
        const QPointF back = m_geometry.rotatePoint(h);
        registerUndo<KTDEObject>(this, [back](KTDEObject &o) { o.moveCustomHandleWithPoint(back); });
    }
    m_customHandle->moveWithFigureRectWithMousePoint(bounds(), p);
    didChange();
}

// ---------------------------------------------------------------- hit testing

bool KTDEObject::hitTestOverLays(QPointF point, bool selected) const
{
    return selected && (customHandleUnderPoint(point) || knobUnderPoint(point) != 0);
}

bool KTDEObject::hitTest(QPointF point, bool selected) const
{
    if (hitTestOverLays(point, selected))
        return true;
    if (auto path = bezierPath()) {
        const vp::BezierPath inView = pathIsInViewCoordinates() ? *path : path->transformed(m_geometry.affine());
        return inView.containsPoint(point);
    }
    return m_geometry.rotatedPath().containsPoint(point, Qt::OddEvenFill);
}

bool KTDEObject::intersectsRect(const QRectF &rect) const
{
    if (auto path = bezierPath()) {
        vp::BezierPath inView = pathIsInViewCoordinates() ? *path : path->transformed(m_geometry.affine());
        if (pathIsInViewCoordinates() && !inView.isEmpty() &&
            inView.elementTypeAt(inView.elementCount() - 1) != vp::BezierPath::ElementType::Close)
            inView.closePath();
        return inView.intersectsRect(rect) ||
               (!inView.isEmpty() && rect.contains(inView.controlPointBounds()));
    }
    return QPolygonF(rect).intersects(m_geometry.rotatedPath());
}

// ---------------------------------------------------------------- creation and editing

QCursor KTDEObject::creationCursor()
{
    static const QCursor cursor = [] {
        const vp::Bundle &b = vp::Bundle::mainBundle();
        QString path = b.pathForResource(QStringLiteral("Cross"), QStringLiteral("png"));
        if (path.isNull())
            path = b.pathForResource(QStringLiteral("Cross"), QStringLiteral("png"), QStringLiteral("images"));
        const QPixmap pix(path);
        if (path.isNull() || pix.isNull())
            return QCursor(Qt::CrossCursor);
        return QCursor(pix, pix.width() / 2, pix.height() / 2);
    }();
    return cursor;
}

bool KTDEObject::createWithEvent(const KTDEEvent &, KTDEDesignViewInterface *view)
{
    QRectF mm = view ? view->newBoundsForGraphic(this) : QRectF();
    const QRectF r(KTDEUtil::convertPoint(mm.x()), KTDEUtil::convertPoint(mm.y()),
                   KTDEUtil::convertPoint(mm.width()), KTDEUtil::convertPoint(mm.height()));
    m_startPoint = r.topLeft();
    startBoundsManipulation();
    setBounds(r);
    stopBoundsManipulation();
    return r.width() > 0 || r.height() > 0;
}

void KTDEObject::startEditingWithEvent(const KTDEEvent *, KTDEDesignViewInterface *) { m_editing = true; }

void KTDEObject::endEditingInView(KTDEDesignViewInterface *) { m_editing = false; }

void KTDEObject::endEditing()
{
    if (KTDEDesignViewInterface *v = designView())
        v->endEditing();
    // Without a canvas to end it, the item ends its own editing.
    if (m_editing)
        endEditingInView(designView());
}

void KTDEObject::removeSelf()
{
    registerUndo<KTDEObject>(this, [](KTDEObject &o) {
        if (KTDEDesignViewInterface *v = o.designView())
            v->selectGraphic(&o);
    });
    endEditing();
    auto keep = weak_from_this().lock();
    if (KTDEDocument *d = document()) {
        d->invalidateGraphic(this);
        d->removeGraphic(this);
    }
    didChange();
}

qsizetype KTDEObject::objectSpecifierIndex() const
{
    KTDEDocument *d = document();
    return d ? d->indexOfGraphic(this) : -1;
}

// ---------------------------------------------------------------- key-value access

QVariant KTDEObject::valueForKey(const QString &key) const
{
    if (key == QLatin1String("graphicType"))
        return graphicType();
    if (key == QLatin1String("xPosition"))
        return xPosition();
    if (key == QLatin1String("yPosition"))
        return yPosition();
    if (key == QLatin1String("width"))
        return width();
    if (key == QLatin1String("height"))
        return height();
    if (key == QLatin1String("xPositionInMM"))
        return xPositionInMM();
    if (key == QLatin1String("yPositionInMM"))
        return yPositionInMM();
    if (key == QLatin1String("widthInMM"))
        return widthInMM();
    if (key == QLatin1String("heightInMM"))
        return heightInMM();
    if (key == QLatin1String("angle"))
        return angle();
    if (key == QLatin1String("drawsFill"))
        return drawsFill();
    if (key == QLatin1String("drawsStroke"))
        return drawsStroke();
    if (key == QLatin1String("strokeLineWidth"))
        return strokeLineWidth();
    if (key == QLatin1String("isLocked"))
        return isLocked();
    if (key == QLatin1String("isGradiation"))
        return isGradiation();
    if (key == QLatin1String("gradiationDirection"))
        return gradiationDirection();
    if (key == QLatin1String("gradiationPattern"))
        return gradiationPattern();
    return {};
}

bool KTDEObject::setValueForKey(const QVariant &value, const QString &key)
{
    bool ok = true;
    const double d = value.toDouble(&ok);
    const bool numeric = ok && std::isfinite(d);
    if (key == QLatin1String("xPosition") && numeric)
        setXPosition(d);
    else if (key == QLatin1String("yPosition") && numeric)
        setYPosition(d);
    else if (key == QLatin1String("width") && numeric && d >= 0)
        setWidth(d);
    else if (key == QLatin1String("height") && numeric && d >= 0)
        setHeight(d);
    else if (key == QLatin1String("xPositionInMM") && numeric)
        setXPositionInMM(d);
    else if (key == QLatin1String("yPositionInMM") && numeric)
        setYPositionInMM(d);
    else if (key == QLatin1String("widthInMM") && numeric)
        setWidthInMM(d);
    else if (key == QLatin1String("heightInMM") && numeric)
        setHeightInMM(d);
    else if (key == QLatin1String("angle") && numeric)
        setBoundsRotation(d);
    else if (key == QLatin1String("drawsFill"))
        setDrawsFill(value.toBool());
    else if (key == QLatin1String("drawsStroke"))
        setDrawsStroke(value.toBool());
    else if (key == QLatin1String("strokeLineWidth") && numeric)
        setStrokeLineWidth(d);
    else if (key == QLatin1String("isLocked"))
        setLocked(value.toBool());
    else if (key == QLatin1String("isGradiation"))
        setGradiation(value.toBool());
    else if (key == QLatin1String("gradiationDirection"))
        setGradiationDirection(value.toString());
    else if (key == QLatin1String("gradiationPattern") && numeric)
        setGradiationPattern(qint64(d));
    else
        return false;
    return true;
}

// ---------------------------------------------------------------- property list

namespace {

QString rectText(const QRectF &r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(numberText(r.x()), numberText(r.y()), numberText(r.width()), numberText(r.height()));
}

QList<double> numbersIn(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?|nan|inf"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<double> out;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(0).toDouble();
    return out;
}

} // namespace

QString KTDEObjectPlist::rectToString(const QRectF &r) { return rectText(r); }

std::optional<QRectF> KTDEObjectPlist::rectFromString(const QString &text)
{
    const QList<double> n = numbersIn(text);
    if (n.size() != 4)
        return std::nullopt;
    for (double v : n)
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            return std::nullopt;
    if (n[2] < 0 || n[3] < 0)
        return std::nullopt;
    return QRectF(n[0], n[1], n[2], n[3]);
}

QString KTDEObjectPlist::pointToString(QPointF p)
{
    return QStringLiteral("{%1, %2}").arg(numberText(p.x()), numberText(p.y()));
}

std::optional<QPointF> KTDEObjectPlist::pointFromString(const QString &text)
{
    const QList<double> n = numbersIn(text);
    if (n.size() != 2)
        return std::nullopt;
    for (double v : n)
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            return std::nullopt;
    return QPointF(n[0], n[1]);
}

QByteArray KTDEObjectPlist::archive(const QVariant &value)
{
    auto r = vp::KeyedArchiver::archivedData(value);
    if (!r.ok()) {
        qCritical("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        return {};
    }
    return r.value();
}

QVariant KTDEObjectPlist::unarchive(const QByteArray &data)
{
    vp::KeyedUnarchiver::Options o;
    o.requiresSecureCoding = false;
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, o);
    if (!r.ok()) {
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                  qPrintable(r.error().localizedDescription()));
        // The older non-keyed archive form has no reader here.
        return {};
    }
    return r.value();
}

KTDEColorRef KTDEObjectPlist::colorFromData(const QVariant &data)
{
    if (data.typeId() != QMetaType::QByteArray)
        return nullptr;
    vp::Color::registerArchiveCoder();
    const QVariant v = unarchive(data.toByteArray());
    if (!v.canConvert<vp::Color>())
        return nullptr;
    return KTDEMakeColor(v.value<vp::Color>());
}

QByteArray KTDEObjectPlist::dataFromColor(const KTDEColorRef &c)
{
    if (!c)
        return {};
    vp::Color::registerArchiveCoder();
    return archive(QVariant::fromValue(*c));
}

bool KTDEObjectPlist::yes(const QVariant &v) { return v.typeId() == QMetaType::QString && v.toString() == "YES"; }

std::optional<double> KTDEObjectPlist::finiteNumber(const QVariant &v, double limit)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
        return std::nullopt;
    return d;
}

QVariantMap KTDEObject::propertyListRepresentation() const
{
    QVariantMap d;
    QString cls = className();
    if (cls.startsWith(QStringLiteral("KTDE")))
        cls = cls.mid(4);
    d.insert(kClass, cls);
    d.insert(QStringLiteral("Bounds"), rectText(bounds()));
    d.insert(QStringLiteral("DrawsFill"), drawsFill() ? "YES" : "NO");
    if (m_fillColor) {
        const QByteArray data = KTDEObjectPlist::dataFromColor(m_fillColor);
        if (!data.isEmpty())
            d.insert(QStringLiteral("FillColor"), data);
    }
    d.insert(QStringLiteral("DrawsStroke"), drawsStroke() ? "YES" : "NO");
    if (m_strokeColor) {
        const QByteArray data = KTDEObjectPlist::dataFromColor(m_strokeColor);
        if (!data.isEmpty())
            d.insert(QStringLiteral("StrokeColor"), data);
    }
    d.insert(QStringLiteral("StrokeLineWidth"), QString::asprintf("%.16f", m_lineWidth));
    d.insert(QStringLiteral("Angle"), angle());
    d.insert(QStringLiteral("LockStatus"), isLocked());
    if (m_customHandle) {
        vp::Error e;
        const QByteArray data = m_customHandle->archivedData(&e);
        if (data.isEmpty())
            qCritical("Error Occurs During Archiving code=%ld description=%s ", e.code(),
                      qPrintable(e.localizedDescription()));
        else
            d.insert(QStringLiteral("CustomHandle"), data);
    }
    return d;
}

void KTDEObject::loadPropertyListRepresentation(const QVariantMap &p)
{
    if (p.contains(QStringLiteral("Bounds")))
        if (auto r = KTDEObjectPlist::rectFromString(p.value(QStringLiteral("Bounds")).toString()))
            setBounds(*r);
    if (p.contains(QStringLiteral("FillColor")))
        setFillColor(KTDEObjectPlist::colorFromData(p.value(QStringLiteral("FillColor"))));
    if (p.contains(QStringLiteral("DrawsFill")))
        setDrawsFill(KTDEObjectPlist::yes(p.value(QStringLiteral("DrawsFill"))));
    if (p.contains(QStringLiteral("StrokeColor")))
        setStrokeColor(KTDEObjectPlist::colorFromData(p.value(QStringLiteral("StrokeColor"))));
    if (p.contains(QStringLiteral("StrokeLineWidth")))
        if (auto w = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("StrokeLineWidth")), 1.0e4))
            setStrokeLineWidth(*w);
    if (p.contains(QStringLiteral("DrawsStroke")))
        setDrawsStroke(KTDEObjectPlist::yes(p.value(QStringLiteral("DrawsStroke"))));
    if (p.contains(QStringLiteral("Angle")))
        if (auto a = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("Angle")), 1.0e9))
            setAngle(*a);
    if (p.contains(QStringLiteral("LockStatus")))
        setLocked(p.value(QStringLiteral("LockStatus")).toBool());
    if (p.contains(QStringLiteral("CustomHandle"))) {
        vp::Error e;
        auto h = KTDEAbstractCustomHandle::fromArchivedData(p.value(QStringLiteral("CustomHandle")).toByteArray(), &e);
        if (!h && !e.isNull())
            qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", e.code(),
                      qPrintable(e.localizedDescription()));
        prv_setCustomHandle(h);
    }
}

bool KTDEObject::validatePropertyList(const QVariantMap &p, vp::Error *error) const
{
    if (p.contains(QStringLiteral("Bounds")) &&
        !KTDEObjectPlist::rectFromString(p.value(QStringLiteral("Bounds")).toString()))
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("Bounds")));
    return true;
}

vp::Error KTDEObjectPlist::damaged(const QString &key)
{
    return vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4864,
                     QStringLiteral("デザインアイテムのデータが壊れています（%1）。").arg(key));
}

QString KTDEObject::classNameForPropertyListClass(const QString &value)
{
    if (value.isEmpty())
        return {};
    if (isRegisteredClass(value))
        return value;
    const QString full = QStringLiteral("KTDE") + value;
    if (isRegisteredClass(full))
        return full;
    return {};
}

std::shared_ptr<KTDEObject> KTDEObject::graphicWithPropertyListRepresentation(const QVariantMap &p, vp::Error *error)
{
    return KTDEObjectPlist::build(p, 0, error);
}

bool KTDEObjectPlist::fitsItemBudget(const QVariantMap &p, qsizetype &budget, int depth)
{
    if (--budget < 0 || depth > kMaxNesting)
        return false;
    const QVariant members = p.value(QStringLiteral("GroupItemsProperty"));
    if (members.typeId() == QMetaType::QVariantList)
        for (const QVariant &m : members.toList())
            if (m.typeId() == QMetaType::QVariantMap && !fitsItemBudget(m.toMap(), budget, depth + 1))
                return false;
    for (const char *part : {"MaskItemMaskObject", "MaskItemImageObject"}) {
        const QVariant m = p.value(QString::fromLatin1(part));
        if (m.typeId() == QMetaType::QVariantMap && !fitsItemBudget(m.toMap(), budget, depth + 1))
            return false;
    }
    return true;
}

std::shared_ptr<KTDEObject> KTDEObjectPlist::build(const QVariantMap &p, int depth, vp::Error *error)
{
    qsizetype budget = kMaxItems;
    if (depth > kMaxNesting || (depth == 0 && !fitsItemBudget(p, budget))) {
        vp::setError(error, damaged(QStringLiteral("GroupItemsProperty")));
        return nullptr;
    }
    const QString cls = KTDEObject::classNameForPropertyListClass(p.value(kClass).toString());
    if (cls.isEmpty()) {
        vp::setError(error, vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4864,
                                      QStringLiteral("未知のデザインアイテムの種類です（%1）。")
                                          .arg(p.value(kClass).toString())));
        return nullptr;
    }
    auto item = KTDEObject::createWithClassName(cls);
    if (!item)
        return nullptr;
    vp::Error e;
    if (!item->validatePropertyListAtDepth(p, depth, &e)) {
        vp::setError(error, e);
        return nullptr;
    }
    item->loadPropertyListRepresentation(p);
    return item;
}
