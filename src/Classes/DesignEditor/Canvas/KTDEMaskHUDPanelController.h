// The panel of a mask group: the picture's size and angle inside the mask,
// aspect-ratio presets for the mask shape, the editing mode and the photo
// button; for a polygon mask also its number of corners.
#pragma once
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelController.h"

#include <QSizeF>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class KTDEMaskGroup;

class KTDEMaskHUDPanelController : public KTDEAbstractHUDPanelController {
    Q_OBJECT
public:
    explicit KTDEMaskHUDPanelController(QObject *parent = nullptr);
    void setItem(KTDEObject *item) override;
    void updateView() override;

    // The size slider in per cent of the mask shape's longer side.
    void imageSizeChanged(int percent);
    // The angle slider's value, -180 to 180.
    void imageAngleChanged(double sliderValue);
    // Presets 1 4:3, 2 3:2, 3 1:1, 4 16:9, 5 root 2, 6 golden ratio; 0 none.
    void aspectRatioSelected(int tag);
    void reverseAspectRatioClicked();
    void editingClicked();
    void photoSelectClicked();

    static double prv_imageAngleToSlider(double itemAngle);
    static double prv_imageAngleToItem(double sliderValue);
    // The preset rectangle of the same area and centre.
    static QRectF rectForAspectTag(const QRectF &shape, int tag);

    QSlider *imageSizeSlider() const { return m_sizeSlider; }
    QSlider *imageAngleSlider() const { return m_angleSlider; }
    QLineEdit *imageAngleField() const { return m_angleField; }
    QComboBox *aspectRatioButton() const { return m_aspect; }
    QPushButton *editingButton() const { return m_editing; }

signals:
    // The photo panel is wanted (the design window shows it).
    void photoPanelRequested();

protected:
    void addObserversWithObject(KTDEObject *item) override;
    KTDEMaskGroup *group() const;
    void prv_setImageAngle(double sliderValue);
    void applyMaskRect(const QRectF &r);

    QSlider *m_sizeSlider = nullptr;
    QSlider *m_angleSlider = nullptr;
    QLineEdit *m_angleField = nullptr;
    QComboBox *m_aspect = nullptr;
    QPushButton *m_reverse = nullptr;
    QPushButton *m_editing = nullptr;
    QPushButton *m_photo = nullptr;
    QSizeF m_maskObjectSize;
    bool m_isImageAngleSliderDragging = false;
};

class KTDEPolygonMaskHUDPanelController : public KTDEMaskHUDPanelController {
    Q_OBJECT
public:
    explicit KTDEPolygonMaskHUDPanelController(QObject *parent = nullptr);
    void updateView() override;
    void polygonNumberChanged(int value);
    QSlider *polygonNumberSlider() const { return m_cornerSlider; }

private:
    QSlider *m_cornerSlider = nullptr;
    QSpinBox *m_cornerField = nullptr;
};
