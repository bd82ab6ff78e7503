// The panel of a regular polygon or star: its number of corners.
#pragma once
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelController.h"

class QSlider;
class QSpinBox;

class KTDEPolygonHUDPanelController : public KTDEAbstractHUDPanelController {
    Q_OBJECT
public:
    explicit KTDEPolygonHUDPanelController(QObject *parent = nullptr);
    void updateView() override;
    // From the field or the slider: shown in both and given to the item.
    void polygonNumberChanged(int value);
    QSlider *slider() const { return m_slider; }
    QSpinBox *field() const { return m_field; }

private:
    void prv_setPolygonNumber(int value);
    QSlider *m_slider = nullptr;
    QSpinBox *m_field = nullptr;
};
