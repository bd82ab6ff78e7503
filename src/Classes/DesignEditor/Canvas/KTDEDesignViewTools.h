// The item tools of a canvas: a new item of a tool's kind made by the
// design's item factory (inserted, selected and started editing with one
// "Create Item" undo step), the hand-pen pictures, and the pen tool's mode
// with its cursor and the notices of its start and end (its presses are the
// mouse part's).
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QImage>
#include <QRectF>

class KTDEDesignView;

class KTDEDesignViewTools {
public:
    // Posted with the canvas's item host as sender.
    static constexpr const char *PenToolModeDidStartNotification = "KTDEDesignViewPenToolModeDidStartNotification";
    static constexpr const char *PenToolModeDidEndNotification = "KTDEDesignViewPenToolModeDidEndNotification";

    explicit KTDEDesignViewTools(KTDEDesignView &view) : m_view(view) {}

    // ---- Creation (sizes and origins in millimetres unless said).
    KTDEObjectRef createGraphicOfClass(const QString &className, const KTDEEvent *event, bool selectAndInsert = true);
    // The tool palette's choice: ends the edit, clears the selection and
    // makes the item (the pen tool starts for a path).
    void addGraphicOfClass(const QString &className);
    QRectF newBoundsForGraphic(KTDEObject *item) const;
    // A picture with exactly these bounds (sheet points; the hand-pen drawing).
    KTDEObjectRef setNewImageItemNotResizeFromImage(const QImage &image, QPointF origin, QSizeF size);
    // The item being made while its creation runs, else none.
    KTDEObject *creatingGraphic() const { return m_creatingGraphic.get(); }

    // ---- Pen tool.
    bool isPenToolMode() const { return m_isPenToolMode; }
    // Sets the mode alone (no cursor, no notices): a path the tool made stays extended.
    void setIsPenToolMode(bool on) { m_isPenToolMode = on; }
    void startPenTool();
    void endPenTool();
    // True while the pen tool is on with nothing made or selected yet: the
    // next presses draw a new path.
    bool isNewItemWillCreateWithPenTool() const;

private:
    KTDEDesignView &m_view;
    KTDEObjectRef m_creatingGraphic;
    bool m_isPenToolMode = false;
};
