// The mask group's panel and its polygon variant.
#include "Classes/DesignEditor/Canvas/KTDEMaskHUDPanelController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTCMFloatingPalette.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <cmath>

namespace {
// A lookup that returns nothing or the key itself counts as not translated and gives the fallback,
// which is read as UTF-8.
QString text(const char *key, const char *fallback)
{
    const QString s = vp::localizedString(QString::fromLatin1(key));
    return s.isEmpty() || s == QLatin1String(key) ? QString::fromUtf8(fallback) : s;
}
} // namespace

KTDEMaskHUDPanelController::KTDEMaskHUDPanelController(QObject *parent) : KTDEAbstractHUDPanelController(parent)
{
    auto *grid = new QGridLayout(m_window);
    m_sizeSlider = new QSlider(Qt::Horizontal, m_window);
    // Per cent of the mask side. QSlider clamps, so a picture at 500 per cent shows as 400;
    // updateView blocks signals, which keeps that clamped value from being written back to the
    // picture.
    m_sizeSlider->setRange(10, 400);
    m_angleSlider = new QSlider(Qt::Horizontal, m_window);
    m_angleSlider->setRange(-180, 180);
    m_angleField = new QLineEdit(m_window);
    m_angleField->setReadOnly(true);
    m_aspect = new QComboBox(m_window);
    const QStringList presets = {QStringLiteral("—"), QStringLiteral("4:3"), QStringLiteral("3:2"),
                                 QStringLiteral("1:1"), QStringLiteral("16:9"), QStringLiteral("√2:1"),
                                 QStringLiteral("黄金比")};
    // The index is stored as item data and is the tag that rectForAspectTag switches on, so the
    // order of the presets must match its cases.
    for (int i = 0; i < presets.size(); ++i)
        m_aspect->addItem(presets[i], i);
    m_reverse = new QPushButton(QStringLiteral("⇄"), m_window);
    m_editing = new QPushButton(m_window);
    m_photo = new QPushButton(QStringLiteral("写真…"), m_window);
    // These controls must not take keyboard focus when they are clicked.
    for (QWidget *w : std::initializer_list<QWidget *>{m_sizeSlider, m_angleSlider, m_aspect, m_reverse, m_editing,
                                                       m_photo})
        w->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_sizeSlider, 0, 0, 1, 2);
    grid->addWidget(m_angleSlider, 1, 0);
    grid->addWidget(m_angleField, 1, 1);
    grid->addWidget(m_aspect, 2, 0);
    grid->addWidget(m_reverse, 2, 1);
    grid->addWidget(m_editing, 3, 0);
    grid->addWidget(m_photo, 3, 1);
    connect(m_sizeSlider, &QSlider::valueChanged, this, &KTDEMaskHUDPanelController::imageSizeChanged);
    connect(m_angleSlider, &QSlider::valueChanged, this, [this](int v) { imageAngleChanged(v); });
    // While the handle is held, prv_setImageAngle leaves it alone and updates only the text.
    connect(m_angleSlider, &QSlider::sliderPressed, this, [this] { m_isImageAngleSliderDragging = true; });
    connect(m_angleSlider, &QSlider::sliderReleased, this, [this] { m_isImageAngleSliderDragging = false; });
    // activated fires for a choice by the user and not for setCurrentIndex, so resetting the box
    // from code applies no preset.
    connect(m_aspect, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { aspectRatioSelected(m_aspect->itemData(index).toInt()); });
    connect(m_reverse, &QPushButton::clicked, this, &KTDEMaskHUDPanelController::reverseAspectRatioClicked);
    connect(m_editing, &QPushButton::clicked, this, &KTDEMaskHUDPanelController::editingClicked);
    connect(m_photo, &QPushButton::clicked, this, &KTDEMaskHUDPanelController::photoSelectClicked);
}

// Null when there is no item or it is not a mask group; callers have to test for it.
KTDEMaskGroup *KTDEMaskHUDPanelController::group() const { return dynamic_cast<KTDEMaskGroup *>(m_item); }

// The controller is reused for other groups, so the preset chosen for the last one must not stay
// in the box.
void KTDEMaskHUDPanelController::setItem(KTDEObject *item)
{
    KTDEAbstractHUDPanelController::setItem(item);
    const QSignalBlocker b(m_aspect);
    m_aspect->setCurrentIndex(0);
}

void KTDEMaskHUDPanelController::addObserversWithObject(KTDEObject *item)
{
    KTDEAbstractHUDPanelController::addObserversWithObject(item);
    // The view has to be set before the item, otherwise the resize notification is not observed.
    if (item && m_view)
        observe(QString::fromLatin1(KTDEDesignViewMouse::GraphicsDidResizeNotification), &m_view->itemHost());
}

// Item angles run from 0 to 360 and the slider from -180 to 180 in the opposite direction: item 90
// is slider -90, item 270 is slider 90, item 180 is slider 180.
double KTDEMaskHUDPanelController::prv_imageAngleToSlider(double a) { return a >= 180 ? 360 - a : -a; }
// The way back: slider 90 gives 270 and -90 gives 90. Both slider ends, -180 and 180, give item
// angle 180, so the left end does not survive a round trip.
double KTDEMaskHUDPanelController::prv_imageAngleToItem(double s) { return s > 0 ? 360 - s : -s; }

void KTDEMaskHUDPanelController::prv_setImageAngle(double s)
{
    if (!m_isImageAngleSliderDragging) {
        const QSignalBlocker b(m_angleSlider);
        const bool atMin = m_angleSlider->value() == m_angleSlider->minimum();
        // A slider at -180 sets item angle 180, which comes back as 180. Without this test the
        // handle would jump from the left end to the right one.
        if (!(atMin && roundToDecimalPlaces(2, s) == m_angleSlider->maximum()))
            m_angleSlider->setValue(int(std::lround(s)));
    }
    // The field shows the item's angle, not the slider's: 90 reads 270.0 and -90 reads 90.0. The
    // fmod makes slider 0 read 0.0 instead of 360.0.
    const double shown = s >= 0 ? std::fmod(360 - s, 360) : -s;
    m_angleField->setText(QString::number(shown, 'f', 1));
}

// Copies the group's state into the controls. Signals are blocked around the sliders and the box,
// so a refresh never edits the picture or the mask.
void KTDEMaskHUDPanelController::updateView()
{
    KTDEMaskGroup *g = group();
    if (!g || !g->imageObject() || !g->maskObject())
        return;
    m_editing->setText(g->mode() == KTDEMaskGroup::ModeGroup ? text("mask item panel start edit mask", "マスクを編集")
                                                             : text("mask item panel end edit mask", "編集を終了"));
    const QRectF mask = g->maskObject()->bounds();
    const QRectF pic = g->imageObject()->bounds();
    {
        const QSignalBlocker b(m_sizeSlider);
        // The percentage is taken along the longer side of the mask: a picture 300 wide in a mask
        // of 200 by 100 gives 150. An empty mask gives 100 instead of a division by zero.
        const double v = mask.width() >= mask.height() ? (mask.width() > 0 ? 100 * pic.width() / mask.width() : 100)
                                                       : 100 * pic.height() / mask.height();
        m_sizeSlider->setValue(int(std::lround(v)));
    }
    prv_setImageAngle(prv_imageAngleToSlider(g->imageObject()->angle()));
    // applyMaskRect records the size it sets. A different size means the mask was reshaped in
    // another way, so the preset no longer applies and the box returns to the dash.
    if (mask.size() != m_maskObjectSize) {
        const QSignalBlocker b(m_aspect);
        m_aspect->setCurrentIndex(0);
    }
    m_aspect->setEnabled(!g->state().isLocked());
    m_reverse->setEnabled(!g->state().isLocked());
}

void KTDEMaskHUDPanelController::imageSizeChanged(int v)
{
    KTDEMaskGroup *g = group();
    if (!g || !g->imageObject() || !g->maskObject())
        return;
    {
        // Keeps the slider in step when the method is called directly; unblocked, it would call
        // this method again.
        const QSignalBlocker b(m_sizeSlider);
        m_sizeSlider->setValue(v);
    }
    KTDEImage *pic = g->imageObject().get();
    // The old bounds and the ratio flag are read before the resize, for the redraw, the centring
    // and the restoring below.
    const QRectF oldDrawing = pic->drawingBounds();
    const bool wasFixed = pic->isFixedRatio();
    const QRectF oldOuter = pic->outerBounds();
    const QRectF mask = g->maskObject()->bounds();
    // Only one side is written below, so the ratio is fixed for that step and the picture's own
    // setting is put back afterwards.
    pic->setFixedRatio(true);
    // The inverse of the percentage in updateView: 150 with a mask 200 wide asks for a width of
    // 300, converted for the millimetre setter.
    if (mask.width() >= mask.height())
        pic->setValueInMM(KTDEMMField::Width, KTDEUtil::convertMm(v / 100.0 * mask.width()));
    else
        pic->setValueInMM(KTDEMMField::Height, KTDEUtil::convertMm(v / 100.0 * mask.height()));
    const QRectF newOuter = pic->outerBounds();
    // Half the size difference keeps the picture centred when the resize holds its top left
    // corner: growing from 100 by 80 to 150 by 120 moves it by (-25, -20).
    pic->moveBy(QPointF((oldOuter.width() - newOuter.width()) / 2, (oldOuter.height() - newOuter.height()) / 2));
    pic->setFixedRatio(wasFixed);
    if (m_view) {
        // The united area also repaints what a shrinking picture uncovers.
        m_view->setNeedsDisplayInRect(oldDrawing.united(pic->drawingBounds()));
        // This controller observes the same name and sender. A refresh from it ends there, because
        // updateView sets the size slider with signals blocked.
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(KTDEDesignViewMouse::GraphicsDidResizeNotification), &m_view->itemHost());
    }
}

// The argument is in slider terms; only the value given to the picture is converted to an item
// angle.
void KTDEMaskHUDPanelController::imageAngleChanged(double s)
{
    KTDEMaskGroup *g = group();
    if (!g || !g->imageObject())
        return;
    prv_setImageAngle(s);
    const QRectF old = g->imageObject()->drawingBounds();
    g->imageObject()->setBoundsRotation(prv_imageAngleToItem(s));
    if (m_view)
        m_view->setNeedsDisplayInRect(old.united(g->imageObject()->drawingBounds()));
}

// With area A and a ratio a:b the sides are a*r and b*r, where r is the square root of A/(a*b). A
// shape of 600 by 200 with tag 1 has area 120000, so r is 100 and the result is 400 by 300. Except
// for the square, presets come out wider than high, even for an upright shape. Unknown tags return
// the shape unchanged.
QRectF KTDEMaskHUDPanelController::rectForAspectTag(const QRectF &shape, int tag)
{
    const double A = shape.width() * shape.height();
    QSizeF s;
    switch (tag) {
    case 1: {
        const double r = std::sqrt(A / 12);
        s = QSizeF(4 * r, 3 * r);
        break;
    }
    case 2: {
        const double r = std::sqrt(A / 6);
        s = QSizeF(3 * r, 2 * r);
        break;
    }
    case 3: s = QSizeF(std::sqrt(A), std::sqrt(A)); break;
    case 4: {
        const double r = std::sqrt(A / 144);
        s = QSizeF(16 * r, 9 * r);
        break;
    }
    case 5: {
        // Here the width is k*h, so the area is k*h*h and h follows from it.
        const double k = 1.4142135623730951, h = std::sqrt(A / k);
        s = QSizeF(k * h, h);
        break;
    }
    case 6: {
        const double k = 1.618033988749895, h = std::sqrt(A / k);
        s = QSizeF(k * h, h);
        break;
    }
    default: return shape;
    }
    // Half the difference on each axis keeps the centre; the offset may be negative. From 600 by
    // 200 to 400 by 300 the origin moves by (100, -50).
    return QRectF(shape.x() + (shape.width() - s.width()) / 2, shape.y() + (shape.height() - s.height()) / 2,
                  s.width(), s.height());
}

void KTDEMaskHUDPanelController::applyMaskRect(const QRectF &r)
{
    KTDEMaskGroup *g = group();
    if (!g)
        return;
    const QRectF old = g->drawingBounds();
    // Recorded before the bounds change, so that a refresh set off by the change finds the same
    // size and keeps the chosen preset.
    m_maskObjectSize = r.size();
    // The mask shape and the group get the same rectangle, so the group's frame follows its mask.
    g->setMaskObjectBounds(r);
    g->setBounds(r);
    if (m_view)
        m_view->setNeedsDisplayInRect(old.united(g->drawingBounds()));
}

void KTDEMaskHUDPanelController::aspectRatioSelected(int tag)
{
    KTDEMaskGroup *g = group();
    if (tag == 0 || !g || !g->maskObject())
        return;
    applyMaskRect(rectForAspectTag(g->maskObject()->bounds(), tag));
    const QSignalBlocker b(m_aspect);
    // Needed when the method is called directly. For a tag that is not in the box findData gives
    // -1, which leaves the box without a choice.
    m_aspect->setCurrentIndex(m_aspect->findData(tag));
}

void KTDEMaskHUDPanelController::reverseAspectRatioClicked()
{
    KTDEMaskGroup *g = group();
    if (!g || !g->maskObject())
        return;
    // Going through applyMaskRect records the flipped size too, so the preset stays in the box.
    applyMaskRect(KTDEUtil::flipRect(g->maskObject()->bounds(), true));
}

// Toggles mask editing. With a view, ending goes through the view's own editing object; without
// one the group is told directly.
void KTDEMaskHUDPanelController::editingClicked()
{
    KTDEMaskGroup *g = group();
    if (!g)
        return;
    if (g->state().isEditing()) {
        if (m_view)
            m_view->editing().endEditing();
        else
            g->editing().endEditingInView(nullptr);
    } else {
        // The group starts editing first and is then registered with the view. The presenter
        // compares that registered graphic with the panel's item to keep the panel open.
        g->editing().startEditingWithEvent(nullptr, m_view ? &m_view->itemHost() : nullptr);
        if (m_view)
            m_view->editing().setEditingGraphic(g);
    }
    // The button's text depends on the mode, which may have changed.
    updateView();
}

void KTDEMaskHUDPanelController::photoSelectClicked()
{
    KTDEUsageReport::send(QStringLiteral("IG-0001"));
    // The panel does not open anything itself; the presenter turns this signal into the
    // showPhotoPanel: command.
    emit photoPanelRequested();
}

// ---------------------------------------------------------------- polygon mask

KTDEPolygonMaskHUDPanelController::KTDEPolygonMaskHUDPanelController(QObject *parent)
    : KTDEMaskHUDPanelController(parent)
{
    // The cast holds because the base constructor has put a QGridLayout on this window. That
    // constructor fills rows 0 to 3, so the corner controls go into row 4.
    auto *grid = static_cast<QGridLayout *>(m_window->layout());
    m_cornerSlider = new QSlider(Qt::Horizontal, m_window);
    m_cornerField = new QSpinBox(m_window);
    m_cornerSlider->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_cornerSlider, 4, 0);
    grid->addWidget(m_cornerField, 4, 1);
    connect(m_cornerSlider, &QSlider::valueChanged, this, &KTDEPolygonMaskHUDPanelController::polygonNumberChanged);
    connect(m_cornerField, qOverload<int>(&QSpinBox::valueChanged), this,
            &KTDEPolygonMaskHUDPanelController::polygonNumberChanged);
}

void KTDEPolygonMaskHUDPanelController::updateView()
{
    KTDEMaskHUDPanelController::updateView();
    KTDEMaskGroup *g = group();
    auto *p = g ? dynamic_cast<KTDEPolygon *>(g->maskObject().get()) : nullptr;
    if (!p)
        return;
    // Blocked before the ranges are set: a new range can clamp the old value and emit
    // valueChanged, which would change the polygon's corners during a mere refresh.
    const QSignalBlocker a(m_cornerSlider), b(m_cornerField);
    m_cornerSlider->setRange(int(p->minPolygonNumber()), int(p->maxPolygonNumber()));
    m_cornerField->setRange(int(p->minPolygonNumber()), int(p->maxPolygonNumber()));
    m_cornerSlider->setValue(int(p->polygonNumber()));
    m_cornerField->setValue(int(p->polygonNumber()));
    m_cornerSlider->setEnabled(!g->state().isLocked());
}

// The slider and the field both end here. Each is set to the new value with signals blocked, so
// that they do not call each other, and then the polygon gets it.
void KTDEPolygonMaskHUDPanelController::polygonNumberChanged(int value)
{
    {
        const QSignalBlocker a(m_cornerSlider), b(m_cornerField);
        m_cornerSlider->setValue(value);
        m_cornerField->setValue(value);
    }
    KTDEMaskGroup *g = group();
    // The mask may be another shape, or the group may be gone; then only the controls change.
    if (auto *p = g ? dynamic_cast<KTDEPolygon *>(g->maskObject().get()) : nullptr)
        p->setPolygonNumber(value);
}
