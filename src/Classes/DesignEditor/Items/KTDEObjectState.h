// The working state of one design item: what the canvas is doing with it
// (editing, a bounds drag, a turn, Control held, the knob being dragged),
// whether it is being printed or exported, its lock and mask flags, the
// fixed-ratio setting, and the bounds and point a drag or creation started at.
// Plain stored values; the item's own setters add undo. The working state a
// group hands on to its members (printing, turning, the turn step, the
// contact) goes through hooks the kinds add (see addPassOnHook).
#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>

// Which handed-on value changed.
enum class KTDEPassedState { Printing, Rotating, RotationUnit, Contact };

class KTDEObjectState {
public:
    KTDEObjectState() = default;
    // The hooks speak for the item that owns the state.
    KTDEObjectState(const KTDEObjectState &) = delete;
    KTDEObjectState &operator=(const KTDEObjectState &) = delete;

    bool isEditing() const { return m_editing; }
    void setEditing(bool on) { m_editing = on; }
    bool isManipulatingBounds() const { return m_manipulatingBounds; }
    void setManipulatingBounds(bool on) { m_manipulatingBounds = on; }
    // On while the item is drawn for printing or export.
    bool isPrinting() const { return m_printing; }
    void setPrinting(bool on)
    {
        m_printing = on;
        passOn(KTDEPassedState::Printing);
    }
    bool isRotating() const { return m_rotating; }
    void setRotating(bool on)
    {
        m_rotating = on;
        passOn(KTDEPassedState::Rotating);
    }
    // The step turns snap to (0: none). Setting none sets the kind's own.
    double rotationUnit() const { return m_rotationUnit; }
    void setRotationUnit(std::optional<double> unit)
    {
        m_rotationUnit = unit.value_or(m_ownRotationUnit);
        passOn(KTDEPassedState::RotationUnit, unit);
    }
    // The kind's own step (0 unless the kind sets one), in force at once: an
    // item turns in the same steps from its first turn on, so an undone turn
    // done again lands where it first did.
    void setOwnRotationUnit(double unit) { m_ownRotationUnit = m_rotationUnit = unit; }
    bool isPushControlKey() const { return m_isPushControlKey; }
    void setIsPushControlKey(bool on) { m_isPushControlKey = on; }
    qint64 newKnob() const { return m_newKnob; }
    void setNewKnob(qint64 k) { m_newKnob = k; }
    bool exportingToThumnailAndPreviewForNetPrint() const { return m_exportingForNetPrint; }
    void setExportingToThumnailAndPreviewForNetPrint(bool on) { m_exportingForNetPrint = on; }
    // The stored lock; the item is locked only when its kind is lockable
    // (paths and shapes, pictures, groups and mask groups say so once).
    bool lockFlag() const { return m_isLocked; }
    void setLockFlag(bool on) { m_isLocked = on; }
    bool lockable() const { return m_lockable; }
    void setLockable(bool on) { m_lockable = on; }
    bool isLocked() const { return m_lockable && m_isLocked; }
    bool isMask() const { return m_isMask; }
    void setIsMask(bool on) { m_isMask = on; }
    // The stored fixed-ratio setting (kinds may answer their own).
    bool fixedRatio() const { return m_isFixedRatio; }
    void setFixedRatio(bool on) { m_isFixedRatio = on; }
    QRectF originalBounds() const { return m_origBounds; }
    void setOriginalBounds(const QRectF &r) { m_origBounds = r; }
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(QPointF p) { m_startPoint = p; }
    // The contact being printed (not owned; opaque to the items here).
    void *contactXMLItem() const { return m_contactXMLItem; }
    void setContactXMLItem(void *contact)
    {
        m_contactXMLItem = contact;
        passOn(KTDEPassedState::Contact);
    }

    // Called after a handed-on value is stored, in the order added; unit is
    // the step asked for (none: the kind's own) when the turn step changed.
    // Groups hand the value on to their members; kinds that lay themselves
    // out for the contact mark their layout stale.
    using PassOnHook = std::function<void(KTDEPassedState what, std::optional<double> unit)>;
    void addPassOnHook(PassOnHook hook) { m_passOnHooks.append(std::move(hook)); }

private:
    void passOn(KTDEPassedState what, std::optional<double> unit = std::nullopt) const
    {
        for (const PassOnHook &hook : m_passOnHooks)
            hook(what, unit);
    }

    bool m_editing = false;
    bool m_manipulatingBounds = false;
    bool m_printing = false;
    bool m_rotating = false;
    double m_rotationUnit = 0;
    double m_ownRotationUnit = 0;
    bool m_isPushControlKey = false;
    qint64 m_newKnob = 0;
    bool m_exportingForNetPrint = false;
    bool m_isLocked = false;
    bool m_lockable = false;
    bool m_isMask = false;
    bool m_isFixedRatio = false;
    QRectF m_origBounds;
    QPointF m_startPoint;
    void *m_contactXMLItem = nullptr;
    QList<PassOnHook> m_passOnHooks;
};
