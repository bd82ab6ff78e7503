// The roller stamps of the canvas: each stamp is a new picture put at the
// stamp's point; the pictures made since stamping began are kept in order,
// so that they can be selected or taken back together.
#pragma once
#include <QList>
#include <QPointF>
#include <memory>

class KTDEDesignView;
class KTDEObject;
class QImage;

class KTDEDesignViewStamps {
public:
    explicit KTDEDesignViewStamps(KTDEDesignView &view) : m_view(view) {}

    // The image's size is divided by the tool's output magnification; the
    // point counts from the top-left corner of the canvas bounds.
    std::shared_ptr<KTDEObject> setNewImageItemFromStampImage(const QImage &image, QPointF point,
                                                              double magnification);
    void selectCreatedStamp();
    void removeCreatedStamp();
    void resetKorokoroStamp() { m_creatingStampArray.clear(); }
    const QList<std::weak_ptr<KTDEObject>> &creatingStampArray() const { return m_creatingStampArray; }
    // Asks the window to end stamp mode (the canvas's stampModeEndRequested).
    void endKorokoroStampMode();

private:
    KTDEDesignView &m_view;
    QList<std::weak_ptr<KTDEObject>> m_creatingStampArray;
};
