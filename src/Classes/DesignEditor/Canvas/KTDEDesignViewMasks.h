// The mask commands of the canvas: pictures clipped by shapes. A selected
// picture gets a new shape as its mask, a mask group gives its picture back,
// and a picture put onto a shape or mask group goes into it, undoably.
#pragma once
#include <QRectF>
#include <QString>
#include <memory>

class KTDEDesignView;
class KTDEImage;
class KTDEObject;

class KTDEDesignViewMasks {
public:
    explicit KTDEDesignViewMasks(KTDEDesignView &view) : m_view(view) {}

    // Masks each selected unlocked picture with a new shape of the class
    // (the pen tool draws a bezier path's outline).
    void addMaskGraphicOfClass(const QString &shapeClass);
    // Puts back the pictures of the selected mask groups.
    void removeMask();
    // Puts a picture into a shape (a new mask group) or into a mask group
    // (replacing its picture, undoably); false when neither applies.
    bool maskItemIfNeeded(const std::shared_ptr<KTDEImage> &picture, KTDEObject *target);
    static void resizeImageForNewMask(KTDEImage &picture, const KTDEObject &mask);
    static void resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect);

private:
    KTDEDesignView &m_view;
};
