// The base of every item that can stand on a design: the link to the owning
// document, geometry (bounds and rotation) and resizing, the kind's
// capabilities and lock, drawing on any QPainter through the item's rotation,
// hit tests, key-value access and the property-list exchange form keyed by
// "Class". Its families live in parts the item owns: link() (document, undo
// manager, canvas, change notices), style() (fill and stroke), state()
// (working flags, the lock, and the printing, turning and contact state
// groups hand on), handles() (knobs, custom handle, overlays), geometry() and
// editing() (creation with the mouse and editing in place); undo
// registration, the class registry, knob arithmetic and resizing are helpers
// of their own.
//
// Items are shared objects (std::shared_ptr); undo steps hold them weakly.
// Coordinates are sheet points (y down); millimetres only in the *InMM
// accessors.
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEGeometry.h"
#include "Classes/DesignEditor/Items/KTDEItemCapabilities.h"
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEItemEditing.h"
#include "Classes/DesignEditor/Items/KTDEItemLink.h"
#include "Classes/DesignEditor/Items/KTDEItemRegistry.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEKnobs.h"
#include "Classes/DesignEditor/Items/KTDEObjectHandles.h"
#include "Classes/DesignEditor/Items/KTDEObjectState.h"
#include "Classes/DesignEditor/Items/KTDEObjectStyle.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/Color.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class KTDEDocument;
namespace vp {
class UndoManager;
class Error;
}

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

// The inspector's placement fields.
enum class KTDEMMField { XPosition, YPosition, Width, Height };

// The font checks of kinds that draw text: whether the font they use is
// installed, and whether it is one of the families offered for designs.
enum class KTDEFontCheck { Installed, AvailableFamily };

class KTDEObject : public std::enable_shared_from_this<KTDEObject> {
public:
    KTDEObject();
    virtual ~KTDEObject();

    // The class name, e.g. "KTDERectangle".
    virtual QString className() const { return QStringLiteral("KTDEObject"); }
    // A new item of the same class with the source's bounds, colours, stroke
    // and custom handle (angle 0). Kinds add their own fields.
    virtual std::shared_ptr<KTDEObject> copy() const;

    // ---- Document link (kept in link(); groups hand the document on).
    virtual void setDocument(KTDEDocument *document);

    // ---- Parts. The link changes nothing in the item itself, so a const
    // item answers it too.
    const KTDEItemLink &link() const { return m_link; }
    KTDEObjectStyle &style() { return m_style; }
    const KTDEObjectStyle &style() const { return m_style; }
    KTDEObjectState &state() { return m_state; }
    const KTDEObjectState &state() const { return m_state; }
    KTDEObjectHandles &handles() { return *m_handles; }
    const KTDEObjectHandles &handles() const { return *m_handles; }
    KTDEGeometry &geometry() { return m_geometry; }
    const KTDEGeometry &geometry() const { return m_geometry; }
    KTDEItemEditing &editing() { return *m_editing; }
    const KTDEItemEditing &editing() const { return *m_editing; }

    // ---- Capabilities and lock (whether the kind locks, and the lock, are
    // kept in state()).
    virtual KTDEItemCapabilities capabilities() const;
    virtual bool canRotateByMouse(QPointF) const { return true; }
    virtual void setLocked(bool on);
    virtual bool passesFontCheck(KTDEFontCheck) const { return true; }
    virtual void useSystemFontIfNeed() {}
    virtual void makeNaturalSize() {}
    virtual void initAsTemplate() {}
    // Usage report of the kind's drawing tool (nothing for kinds without one).
    virtual void calledOperationAPI() const {}

    // ---- Geometry.
    virtual QRectF bounds() const { return m_geometry.bounds(); }
    virtual QRectF outerBounds() const { return m_geometry.outerBounds(); }
    virtual QRectF rulerBounds() const { return outerBounds(); }
    // The outline through the rotation, in view coordinates.
    virtual std::optional<vp::BezierPath> rotatedPath() const;
    virtual double angle() const { return m_geometry.angle(); }
    virtual void setBounds(const QRectF &r);
    virtual void setBoundsRotation(double degrees);
    virtual void setAngle(double degrees);
    virtual void setFixedRatio(bool on) { m_state.setFixedRatio(on); }
    virtual bool isFixedRatio() const { return m_state.fixedRatio(); }
    // On for the length of a drag: bounds changes then register no undo
    // steps; turning it off registers one step from the start to the end.
    virtual void manipulateBounds(bool on);
    // A move from the arrow keys may move what the edit has chosen instead
    // (the chosen points of a path, the mask of a mask group).
    virtual void moveBy(QPointF offset, bool byKeyboard = false);
    // Mirror the item's shape (nothing here; an arc turns its corner).
    virtual void flipHorizontally() {}
    virtual void flipVertically() {}
    virtual qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio);
    // The smallest size; snapping may ask for a smaller one than typing.
    virtual QSizeF minSize(bool snapping = false) const;
    virtual QSizeF maxSize() const;
    // The inspector's placement fields in millimetres: the position is the
    // outer bounds' top left, the size the bounds' (kept in the size limits
    // and the fixed ratio).
    virtual double valueInMM(KTDEMMField field) const;
    virtual void setValueInMM(KTDEMMField field, double mm);

    // ---- Drawing. Every kind draws on the painter it is given; view is the
    // canvas, or nullptr for off-screen output (printing, PDF, images).
    virtual std::optional<vp::BezierPath> bezierPath() const { return std::nullopt; }
    virtual void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected);
    virtual QRectF drawingBounds() const;
    // True when the item draws the same whatever addressee it is bound to
    // (pictures, shapes, fixed text): a print run may then draw it once for
    // all its cards. False for anything that reads the addressee, and for
    // any kind that does not say.
    virtual bool drawsTheSameForEveryAddressee() const { return false; }

    // ---- Hit testing.
    virtual bool hitTest(QPointF point, bool selected) const;
    virtual bool intersectsRect(const QRectF &rect) const;

    // ---- Key-value access (the store, bindings and scripting read and set
    // fields by name). Kinds extend both for their own keys; an unknown key
    // answers an invalid value, and setting it answers false.
    virtual QVariant valueForKey(const QString &key) const;
    virtual bool setValueForKey(const QVariant &value, const QString &key);

    // ---- Property-list form.
    virtual QVariantMap propertyListRepresentation() const;
    virtual void loadPropertyListRepresentation(const QVariantMap &plist);
    // Checks the values read from outside (files, the clipboard of other
    // programs) before they are loaded: sizes, counts and nesting (depth:
    // how deep in groups the list stands). Kinds extend it for their own keys.
    virtual bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const;

protected:
    // Replaces the handles part (kinds with handles of their own); the
    // custom handle carries over.
    void setHandles(std::unique_ptr<KTDEObjectHandles> handles);
    // Replaces the editing part (kinds that create or edit otherwise);
    // nullptr puts the base part back, as a kind's destructor does when its
    // part's teardown needs the kind.
    void setEditing(std::unique_ptr<KTDEItemEditing> editing);

private:
    KTDEGeometry m_geometry;
    KTDEObjectStyle m_style{*this};
    KTDEObjectState m_state;
    std::unique_ptr<KTDEObjectHandles> m_handles;
    std::unique_ptr<KTDEItemEditing> m_editing;
    KTDEItemLink m_link{*this};
};

using KTDEObjectRef = std::shared_ptr<KTDEObject>;

// The windows showing the item's document scroll to keep its bounds in view.
void KTDEResizeViewWithScroll(KTDEObject &item);

// Copies the base fields of an item (bounds, colours, stroke, custom handle)
// into its copy; each kind's copy() adds its own fields.
void KTDECopyItemBase(const KTDEObject &from, KTDEObject &to);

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
    // The class recorded in a property list: the full name when it exists,
    // else "KTDE" + the value; empty when none fits.
    static QString classNameForPropertyListClass(const QString &value);
    // A new item of the recorded class, or nullptr (with *error) when no
    // design item class fits, or the list is not acceptable.
    static std::shared_ptr<KTDEObject> itemFromPropertyList(const QVariantMap &plist, vp::Error *error = nullptr);
    static std::optional<double> finiteNumber(const QVariant &v, double limit);
    static vp::Error damaged(const QString &key);
    // The item of a property list, validated, at a nesting depth.
    static std::shared_ptr<KTDEObject> build(const QVariantMap &plist, int depth, vp::Error *error);
};
