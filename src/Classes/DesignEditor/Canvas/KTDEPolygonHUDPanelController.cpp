// The corner-count panel of polygons and stars.
#include "Classes/DesignEditor/Canvas/KTDEPolygonHUDPanelController.h"

#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/Util/KTCMFloatingPalette.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

// Both controls report to the same slot, which copies the value to the other one.
KTDEPolygonHUDPanelController::KTDEPolygonHUDPanelController(QObject *parent) : KTDEAbstractHUDPanelController(parent)
{
    auto *layout = new QHBoxLayout(m_window);
    m_slider = new QSlider(Qt::Horizontal, m_window);
    m_field = new QSpinBox(m_window);
    m_slider->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_slider);
    layout->addWidget(m_field);
    connect(m_slider, &QSlider::valueChanged, this, &KTDEPolygonHUDPanelController::polygonNumberChanged);
    connect(m_field, qOverload<int>(&QSpinBox::valueChanged), this,
            &KTDEPolygonHUDPanelController::polygonNumberChanged);
}

void KTDEPolygonHUDPanelController::prv_setPolygonNumber(int value)
{
    // Blocking both stops the slider and the field from triggering each other. Inside updateView
    // these blockers are nested; on leaving they restore the blocked state they found.
    const QSignalBlocker a(m_slider), b(m_field);
    m_slider->setValue(value);
    m_field->setValue(value);
}

void KTDEPolygonHUDPanelController::updateView()
{
    auto *p = dynamic_cast<KTDEPolygon *>(m_item);
    if (!p)
        return;
    const QSignalBlocker a(m_slider), b(m_field);
    // The ranges come before the value, which would otherwise be clamped to the previous item's
    // limits. The outer blockers keep a clamp caused by setRange from reaching the polygon.
    m_slider->setRange(int(p->minPolygonNumber()), int(p->maxPolygonNumber()));
    m_field->setRange(int(p->minPolygonNumber()), int(p->maxPolygonNumber()));
    prv_setPolygonNumber(int(p->polygonNumber()));
}

// The controls are updated first and also without a polygon; the item receives the value as it was
// passed.
void KTDEPolygonHUDPanelController::polygonNumberChanged(int value)
{
    prv_setPolygonNumber(value);
    if (auto *p = dynamic_cast<KTDEPolygon *>(m_item))
        p->setPolygonNumber(value);
}
