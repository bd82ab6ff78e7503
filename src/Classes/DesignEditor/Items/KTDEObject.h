// The base of every item that can stand on a design: geometry (bounds and
// rotation), fill and stroke with undo, the link to the owning document, the
// lock and capability flags, drawing on any QPainter through the item's
// rotation, handles and hit tests, resizing by knobs with snapping, and the
// property-list exchange form keyed by "Class".
//
// Items are shared objects (std::shared_ptr); undo steps hold them weakly.
// Coordinates are sheet points (y down); millimetres only in the *InMM
// accessors.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEGeometry.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QCursor;
class KTDEDocument;
class KTDEAbstractCustomHandle;
class KTDERotateHandle;
namespace vp {
class UndoManager;
class Error;
}

// Colours are shared values compared by identity; nullptr means no colour.
using KTDEColorRef = std::shared_ptr<const vp::Color>;
inline KTDEColorRef KTDEMakeColor(const vp::Color &c) { return std::make_shared<const vp::Color>(c); }

enum KTDEKnob : qint64 {
    NoKnob = 0,
    UpperLeftKnob = 1,
    UpperMiddleKnob = 2,
    UpperRightKnob = 3,
    MiddleLeftKnob = 4,
    MiddleRightKnob = 5,
    LowerLeftKnob = 6,
    LowerMiddleKnob = 7,
    LowerRightKnob = 8,
};

// The names of the usage-report constants the item tools send.
namespace KTDEUsageReport {
inline constexpr const char *kClickActionID = "0001";
// Sends one usage report; the application installs the sender (the usage
// report client lives outside the design library). Without one nothing is sent.
using Sender = std::function<void(const QString &functionID, const QString &actionID, const QString &option1,
                                  const QString &option2)>;
void setSender(Sender sender);
void send(const QString &functionID);
void send(const QString &functionID, const QString &actionID, const QString &option1, const QString &option2);
}

class KTDEObject : public std::enable_shared_from_this<KTDEObject> {
public:
    KTDEObject();
    virtual ~KTDEObject();
    KTDEObject(const KTDEObject &) = delete;
    KTDEObject &operator=(const KTDEObject &) = delete;

    // The class name, e.g. "KTDERectangle".
    virtual QString className() const { return QStringLiteral("KTDEObject"); }
    QString graphicType() const { return className(); }

    // A new item of the same class with the source's bounds, colours, stroke
    // and custom handle (angle 0). Kinds add their own fields.
    virtual std::shared_ptr<KTDEObject> copy() const;

    // ---- Class registry: the known item kinds, by full class name.
    using Factory = std::function<std::shared_ptr<KTDEObject>()>;
    static void registerClass(const QString &className, Factory factory);
    static bool isRegisteredClass(const QString &className);
    // A new item of the class (by full name), or nullptr when unknown.
    static std::shared_ptr<KTDEObject> createWithClassName(const QString &className);

    // ---- Document link.
    // The item does not own its document; the link goes quiet (none) when
    // the document is destroyed while the item lives on (a copy, the clipboard).
    virtual void setDocument(KTDEDocument *document);
    KTDEDocument *document() const;
    vp::UndoManager *undoManager() const;
    void didChange();

    // ---- Fill, stroke and gradient.
    void setDrawsFill(bool on);
    virtual bool drawsFill() const { return m_drawsFill; }
    virtual void setFillColor(const KTDEColorRef &color);
    KTDEColorRef fillColor() const { return m_fillColor; }
    void setBackgroundColor(const KTDEColorRef &color);
    void setDrawsStroke(bool on);
    virtual bool drawsStroke() const { return m_drawsStroke; }
    void setStrokeColor(const KTDEColorRef &color);
    KTDEColorRef strokeColor() const { return m_strokeColor; }
    virtual void setStrokeLineWidth(double width);
    double strokeLineWidth() const { return m_lineWidth; }
    void setGradiation(bool on) { m_isGradiation = on; }
    bool isGradiation() const { return m_isGradiation; }
    void setFillColor1(const KTDEColorRef &c) { m_fillColor1 = c; }
    KTDEColorRef fillColor1() const { return m_fillColor1; }
    void setFillColor2(const KTDEColorRef &c) { m_fillColor2 = c; }
    KTDEColorRef fillColor2() const { return m_fillColor2; }
    void setGradiationDirection(const QString &d) { m_gradiationDirection = d; }
    QString gradiationDirection() const { return m_gradiationDirection; }
    void setGradiationPattern(qint64 p) { m_gradiationPattern = p; }
    qint64 gradiationPattern() const { return m_gradiationPattern; }

    // ---- Contact being printed (not owned; opaque to the items here).
    virtual void setContactXMLItem(void *contact) { m_contactXMLItem = contact; }
    void *contactXMLItem() const { return m_contactXMLItem; }

    // ---- Capability flags.
    virtual bool deletable() const { return !isLocked(); }
    virtual bool movable() const { return !isLocked(); }
    virtual bool resizable() const { return !isLocked(); }
    virtual bool copyable() const { return !isLocked(); }
    virtual bool cuttable() const { return !isLocked(); }
    virtual bool flippable() const { return !isLocked(); }
    virtual bool isRotatable() const { return !isLocked(); }
    virtual bool bringable() const { return true; }
    virtual bool canRotateByMouse(QPointF) const { return true; }
    virtual bool lockable() const { return false; }
    virtual bool maskable() const { return false; }
    virtual bool needsHideHUD() const { return false; }
    virtual bool canHideKnobs() const { return true; }
    virtual bool canSetFillColor() const { return true; }
    virtual bool canDrawStroke() const { return true; }
    virtual bool canDrawFill() const { return true; }
    virtual bool hasNaturalSize() const { return true; }
    virtual bool isEditable() const { return false; }
    virtual bool isExistUsingFont() const { return true; }
    virtual bool isUsedAvailableFontFamiliesFont() const { return true; }
    virtual void useSystemFontIfNeed() {}
    virtual void makeNaturalSize() {}
    virtual void initAsTemplate() {}

    // ---- Lock and mask.
    bool isLocked() const { return lockable() && m_isLocked; }
    virtual void setLocked(bool on);
    bool isMask() const { return m_isMask; }
    void setIsMask(bool on) { m_isMask = on; }

    // ---- Print run, rotation and drag state.
    virtual void startPrinting() { m_printing = true; }
    virtual void stopPrinting() { m_printing = false; }
    bool isPrinting() const { return m_printing; }
    virtual void setIsRotating(bool on) { m_rotating = on; }
    bool isRotating() const { return m_rotating; }
    double rotationUnit() const { return m_rotationUnit; }
    virtual void setRotationUnit(double unit) { m_rotationUnit = unit; }
    virtual void resetRotationUnit() { m_rotationUnit = 0; }
    void setIsPushControlKey(bool on) { m_isPushControlKey = on; }
    bool isPushControlKey() const { return m_isPushControlKey; }
    void setNewKnob(qint64 k) { m_newKnob = k; }
    qint64 newKnob() const { return m_newKnob; }
    void setExportingToThumnailAndPreviewForNetPrint(bool on) { m_exportingForNetPrint = on; }
    bool exportingToThumnailAndPreviewForNetPrint() const { return m_exportingForNetPrint; }

    void setNeedsDisplayWithUndo();
    void prv_performResizeViewWithScroll();
    virtual void prv_setCustomHandle(const std::shared_ptr<KTDEAbstractCustomHandle> &handle);
    std::shared_ptr<KTDEAbstractCustomHandle> prv_customHandle() const { return m_customHandle; }
    QString description() const;

    // Usage report of the kind's drawing tool (nothing for kinds without one).
    virtual void calledOperationAPI() const {}

    // ---- Geometry.
    KTDEGeometry &geometry() { return m_geometry; }
    const KTDEGeometry &geometry() const { return m_geometry; }
    virtual QRectF bounds() const { return m_geometry.bounds(); }
    virtual QRectF outerBounds() const { return m_geometry.outerBounds(); }
    virtual QRectF rulerBounds() const { return outerBounds(); }
    QPointF center() const { return m_geometry.center(); }
    // The outline through the rotation, in view coordinates.
    virtual std::optional<vp::BezierPath> rotatedPath() const;
    QTransform affine() const { return m_geometry.affine(); }
    virtual double angle() const { return m_geometry.angle(); }
    virtual void setBounds(const QRectF &r);
    static QPointF pointOnKnobCenter(qint64 knob, const QRectF &bounds);
    QPointF rotatedKnobCenter(qint64 knob) const;
    virtual void setBoundsRotation(double degrees);
    virtual void setAngle(double degrees);
    void setAngleWithUndo(double degrees);
    void setBoundsRotationNoUndo(double degrees);
    virtual void setFixedRatio(bool on) { m_isFixedRatio = on; }
    virtual bool isFixedRatio() const { return m_isFixedRatio; }
    bool fixedRatioField() const { return m_isFixedRatio; }
    virtual void startBoundsManipulation();
    virtual void stopBoundsManipulation();
    bool isManipulatingBounds() const { return m_manipulatingBounds; }
    virtual void moveBy(QPointF offset);
    virtual void moveByKeyBoard(QPointF offset);
    virtual void flipHorizontally() {}
    virtual void flipVertically() {}
    virtual qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio);
    QRectF resizeFixedRatioTrueOfBounds(const QRectF &B, const QRectF &O, qint64 knob, QSizeF minSize,
                                        QPointF P) const;
    virtual QSizeF minSize() const;
    virtual QSizeF snapMinSize() const { return minSize(); }
    virtual QSizeF maxSize() const;
    double xPosition() const { return bounds().x(); }
    double yPosition() const { return bounds().y(); }
    double width() const { return bounds().width(); }
    double height() const { return bounds().height(); }
    void setXPosition(double v);
    void setYPosition(double v);
    void setWidth(double v);
    void setHeight(double v);
    virtual bool widthEditable() const { return resizable(); }
    virtual bool heightEditable() const { return resizable(); }
    virtual double xPositionInMM() const;
    virtual void setXPositionInMM(double mm);
    virtual double yPositionInMM() const;
    virtual void setYPositionInMM(double mm);
    virtual double widthInMM() const;
    virtual void setWidthInMM(double mm);
    virtual double heightInMM() const;
    virtual void setHeightInMM(double mm);
    QRectF originalBounds() const { return m_origBounds; }
    void setOriginalBounds(const QRectF &r) { m_origBounds = r; }
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(QPointF p) { m_startPoint = p; }
    virtual bool isCreating() const;
    bool isSizeChanging() const;
    bool isMoving() const;
    qint64 directionOfCreating() const;
    int xPositionCompare(const KTDEObject &other) const;
    int yPositionCompare(const KTDEObject &other) const;
    static qint64 counterKnob(qint64 knob);
    static qint64 flipKnobHorizontal(qint64 knob, bool horizontal);

    // ---- Resize snapping.
    virtual bool isSnapToObject();
    QRectF snapResizeBounds(const QRectF &bounds, const QRectF &originalBounds, qint64 knob, QPointF moveBy,
                            bool fixedRatio);
    QRectF snapResizeBoundsToLeft(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob, QPointF m,
                                  bool fixedRatio);
    QRectF snapResizeBoundsToRight(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob, QPointF m,
                                   bool fixedRatio);
    QRectF snapResizeBoundsToTop(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob, QPointF m,
                                 bool fixedRatio);
    QRectF snapResizeBoundsToBottom(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob, QPointF m,
                                    bool fixedRatio);
    QRectF snapResizeBoundsToHorizontalCenter(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob,
                                              QPointF m, bool fixedRatio);
    QRectF snapResizeBoundsToVerticalCenter(const QRectF &B, const QRectF &O, const QRectF &D, qint64 knob,
                                            QPointF m, bool fixedRatio);
    static QRectF minDistanceKnobSnapBounds(const QRectF &R0, const QRectF &left, const QRectF &right,
                                            const QRectF &top, const QRectF &bottom, qint64 knob);
    static QRectF minDistanceKnobBounds(const QRectF &current, const QRectF &candidate, QPointF knobPoint,
                                        qint64 knob);
    static bool isLessThanMinSnapMove(const QRectF &candidate, const QRectF &current, QPointF knobPoint, qint64 knob);
    // The user's snapping setting ("UseSnapMode" of the other settings; on when unset).
    static bool loadEtcSettingsUseSnapMode();

    // ---- Canvas.
    // The canvas showing the item's document (through its window), or none.
    KTDEDesignViewInterface *designView() const;
    static double drawingScaleWithView(const KTDEDesignViewInterface *view);
    double drawingScale() const { return drawingScaleWithView(designView()); }
    static bool isEditMode(const KTDEDesignViewInterface *view) { return view && view->isEditMode(); }
    static bool hasRuler(const KTDEDesignViewInterface *view) { return view && view->hasRuler(); }

    // ---- Drawing. Every kind draws on the painter it is given; view is the
    // canvas, or nullptr for off-screen output (printing, PDF, images).
    virtual std::optional<vp::BezierPath> bezierPath() const { return std::nullopt; }
    virtual void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual void drawHilightInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual void drawHilightMaskInView(QPainter &, KTDEDesignViewInterface *, bool) {}
    static vp::Color hilightMaskColor();
    static vp::Color hilightLineColor();
    static double hilightLineWidth() { return 2.0; }
    virtual QRectF drawingBounds() const;
    virtual void drawOverLaysInView(QPainter &painter, KTDEDesignViewInterface *view);

    // ---- Knobs and handles.
    virtual qint64 knobMask() const { return 0x1FE; }
    virtual qint64 knobUnderPoint(QPointF point) const;
    void drawHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view);
    virtual void drawHandlesInView(QPainter &painter, KTDEDesignViewInterface *view);
    virtual void drawKnobsInView(QPainter &painter, KTDEDesignViewInterface *view);
    void drawRotateHandleInView(QPainter &painter, KTDEDesignViewInterface *view);
    void drawCustomHandleInView(QPainter &painter, KTDEDesignViewInterface *view);
    virtual std::optional<vp::BezierPath> rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *view) const;
    virtual bool customHandleUnderPoint(QPointF point) const;
    virtual void moveCustomHandleWithPoint(QPointF point);
    virtual std::shared_ptr<KTDEAbstractCustomHandle> createCustomHandle() { return nullptr; }
    QPointF customHandlePoint() const;

    // ---- Hit testing.
    virtual bool hitTestOverLays(QPointF point, bool selected) const;
    virtual bool hitTest(QPointF point, bool selected) const;
    virtual bool intersectsRect(const QRectF &rect) const;

    // ---- Creation and editing.
    // The cursor of the creation tools: the "Cross" picture of the resources
    // with its hot spot in the middle, or the platform's cross-hair.
    static QCursor creationCursor();
    virtual bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view);
    virtual void didCreateItemWithEvent(const KTDEEvent &, KTDEDesignViewInterface *) {}
    virtual void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view);
    virtual void endEditingInView(KTDEDesignViewInterface *view);
    bool isEditing() const { return m_editing; }
    virtual void endEditing();
    virtual bool editWithEvent(const KTDEEvent &, KTDEDesignViewInterface *) { return false; }
    virtual void deleteForEditingInView(KTDEDesignViewInterface *) {}
    virtual void deleteForEditingInViewIsCut(KTDEDesignViewInterface *view, bool) { deleteForEditingInView(view); }
    void removeSelf();
    // The item's position in its document's list, or -1 when not in it.
    qsizetype objectSpecifierIndex() const;

    // ---- Key-value access (the store, bindings and scripting read and set
    // fields by name). Kinds extend both for their own keys; an unknown key
    // answers an invalid value, and setting it answers false.
    virtual QVariant valueForKey(const QString &key) const;
    virtual bool setValueForKey(const QVariant &value, const QString &key);

    // ---- Property-list form.
    virtual QVariantMap propertyListRepresentation() const;
    virtual void loadPropertyListRepresentation(const QVariantMap &plist);
    // A new item of the recorded class, or nullptr (with *error) when no
    // design item class fits, or the list is not acceptable.
    static std::shared_ptr<KTDEObject> graphicWithPropertyListRepresentation(const QVariantMap &plist,
                                                                             vp::Error *error = nullptr);
    // The class recorded in a property list: the full name when it exists,
    // else "KTDE" + the value; empty when none fits.
    static QString classNameForPropertyListClass(const QString &value);
    // Checks the values read from outside (files, the clipboard of other
    // programs) before they are loaded: sizes, counts and nesting. Kinds
    // extend it for their own keys.
    virtual bool validatePropertyList(const QVariantMap &plist, vp::Error *error) const;
    virtual bool validatePropertyListAtDepth(const QVariantMap &plist, int depth, vp::Error *error) const
    {
        (void)depth;
        return validatePropertyList(plist, error);
    }
    // True for kinds whose outline is kept in view coordinates already.
    virtual bool pathIsInViewCoordinates() const { return false; }

protected:
    // Registers an undo step that runs f on this item (when it still exists).
    template <typename Self>
    void registerUndo(Self *self, std::function<void(Self &)> f)
    {
        (void)self;
        vp::UndoManager *um = undoManager();
        if (!um)
            return;
        std::weak_ptr<KTDEObject> w = weak_from_this();
        if (w.expired())
            return;
        registerUndoAction([w, f]() {
            if (auto s = w.lock())
                f(static_cast<Self &>(*s));
        });
    }
    void registerUndoAction(std::function<void()> action);
    void setUndoActionName(const QString &undoStringsKey);
    // Copies the base fields (bounds, colours, stroke, custom handle) into c.
    void copyBaseTo(KTDEObject &c) const;
    // Fills the path and strokes it (the base item drawing).
    void drawPath(QPainter &painter, const vp::BezierPath &path) const;
    void prv_drawLockedHandleAtPoint(QPainter &painter, QPointF point, KTDEDesignViewInterface *view,
                                     const QRectF &rect);
    void setEditingFlag(bool on) { m_editing = on; }
    void setManipulatingFlag(bool on) { m_manipulatingBounds = on; }

private:
    bool m_drawsFill = false;
    bool m_drawsStroke = true;
    bool m_manipulatingBounds = false;
    bool m_editing = false;
    bool m_rotating = false;
    bool m_printing = false;
    KTDEGeometry m_geometry;
    std::shared_ptr<KTDEAbstractCustomHandle> m_customHandle;
    std::shared_ptr<KTDERotateHandle> m_rotateHandle;
    std::weak_ptr<KTDEDocument *> m_document;
    QRectF m_origBounds;
    double m_lineWidth = 1;
    KTDEColorRef m_fillColor;
    KTDEColorRef m_strokeColor;
    QPointF m_startPoint;
    bool m_isFixedRatio = false;
    double m_rotationUnit = 0;
    bool m_isGradiation = false;
    KTDEColorRef m_fillColor1, m_fillColor2;
    QString m_gradiationDirection;
    qint64 m_gradiationPattern = 0;
    bool m_isLocked = false;
    void *m_contactXMLItem = nullptr;
    bool m_isMask = false;
    bool m_isPushControlKey = false;
    bool m_exportingForNetPrint = false;
    qint64 m_newKnob = 0;
};

using KTDEObjectRef = std::shared_ptr<KTDEObject>;

// Helpers of the property-list form shared by the kinds.
struct KTDEObjectPlist {
    // Deepest nesting of groups accepted from outside data.
    static constexpr int kMaxNesting = 32;
    // Most members of one group or points of one path accepted.
    static constexpr qsizetype kMaxChildren = 10000;
    static constexpr qsizetype kMaxPoints = 300000;
    // Most items, nested ones included, made from one property list.
    static constexpr qsizetype kMaxItems = 20000;
    // Counts the items of plist (its group members and mask parts too)
    // against budget; false once the budget runs out or the nesting is too
    // deep. Shared dictionaries count once per use, as they would be built,
    // so a list whose groups share members many times over is refused here
    // after at most budget steps instead of being built exponentially.
    static bool fitsItemBudget(const QVariantMap &plist, qsizetype &budget, int depth = 0);
    // "{{x, y}, {w, h}}" and "{x, y}"; the readers accept any decimal form and
    // refuse non-finite or huge values.
    static QString rectToString(const QRectF &r);
    static std::optional<QRectF> rectFromString(const QString &text);
    static QString pointToString(QPointF p);
    static std::optional<QPointF> pointFromString(const QString &text);
    // Keyed archives (secure coding off); failures are logged.
    static QByteArray archive(const QVariant &value);
    static QVariant unarchive(const QByteArray &data);
    static KTDEColorRef colorFromData(const QVariant &data);
    static QByteArray dataFromColor(const KTDEColorRef &c);
    // True only for the string "YES".
    static bool yes(const QVariant &v);
    static std::optional<double> finiteNumber(const QVariant &v, double limit);
    static vp::Error damaged(const QString &key);
    // The item of a property list, validated, at a nesting depth.
    static std::shared_ptr<KTDEObject> build(const QVariantMap &plist, int depth, vp::Error *error);
};

// Registers a kind at library load: KTDE_REGISTER_ITEM(KTDERectangle).
#define KTDE_REGISTER_ITEM(Class)                                                                          \
    namespace {                                                                                            \
    const bool registered_##Class = (KTDEObject::registerClass(QStringLiteral(#Class),                     \
                                                               [] { return std::make_shared<Class>(); }), \
                                     true);                                                                \
    }
