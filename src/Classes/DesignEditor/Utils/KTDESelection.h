// The rubber band that the user drags over the sheet and the items it
// touches, and the capability filters the canvas's commands apply to a
// list of selected items.
#pragma once
#include <QList>
#include <QRectF>
#include <QSet>
#include <optional>

class QPainter;
class KTDEObject;
class KTDEDesignViewInterface;

class KTDESelection {
public:
    void clear();
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &r) { m_rect = r; }
    bool hasRect() const;
    bool isRectEquals(const QRectF &r) const;
    // Absent after clear().
    const std::optional<QSet<KTDEObject *>> &graphics() const { return m_graphics; }
    void setGraphics(const QSet<KTDEObject *> &items) { m_graphics = items; }
    void addGraphic(KTDEObject *item);
    bool containsObject(KTDEObject *item) const { return m_graphics && m_graphics->contains(item); }
    void drawSelectionWithScale(QPainter &painter, double scale) const;
    void invalidateRectWithView(KTDEDesignViewInterface *view) const;
    void invalidateGraphicsInRectWithView(KTDEDesignViewInterface *view) const;

private:
    QRectF m_rect;
    std::optional<QSet<KTDEObject *>> m_graphics = QSet<KTDEObject *>();
};

class KTDESelectionHelper {
public:
    explicit KTDESelectionHelper(const QList<KTDEObject *> &objects) : m_objects(objects) {}
    static KTDESelectionHelper helperWithObjects(const QList<KTDEObject *> &objects)
    {
        return KTDESelectionHelper(objects);
    }
    bool hasMovableObject() const;
    bool hasCopyableObject() const;
    bool hasDeletableObject() const;
    bool hasCuttableObject() const;
    bool hasRotatableObject() const;
    bool hasResizableObject() const;
    bool hasLockableObject() const;
    bool hasUnlockableObject() const;
    QList<KTDEObject *> copyableObjects() const;
    QList<KTDEObject *> movableObjects() const;
    QList<KTDEObject *> deletableObjects() const;
    QList<KTDEObject *> cuttableObjects() const;
    QList<KTDEObject *> rotatableObjects() const;
    QList<KTDEObject *> resizableObjects() const;
    QList<KTDEObject *> lockableObjects() const;
    QList<KTDEObject *> unlockableObjects() const;
    QList<KTDEObject *> flipppableObjects() const;

private:
    // A copy (shared, so cheap): callers pass temporaries and keep the helper.
    const QList<KTDEObject *> m_objects;
};
