// Undo registration of design items: steps on the document's undo manager
// that hold their item weakly, and the undoable turn helpers.
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

void KTDEItemUndo::registerUndoAction(KTDEObject &item, std::function<void()> action)
{
    if (vp::UndoManager *um = item.link().undoManager())
        um->registerUndo(&item, std::move(action));
}

// Returns false, with nothing registered, when there is no undo manager or no shared_ptr owns the
// item, as is the case inside its constructor.
bool KTDEItemUndo::registerOnItem(KTDEObject &item, std::function<void(KTDEObject &)> f)
{
    if (!item.link().undoManager())
        return false;
    std::weak_ptr<KTDEObject> w = item.weak_from_this();
    if (w.expired())
        return false;
    // The step captures the weak pointer, not the item, so the undo stack does not keep a removed
    // item alive.
    registerUndoAction(item, [w, f = std::move(f)]() {
        if (auto s = w.lock())
            f(*s);
    });
    return true;
}

void KTDEItemUndo::setUndoActionName(KTDEObject &item, const QString &key)
{
    if (vp::UndoManager *um = item.link().undoManager())
        um->setActionName(vp::localizedString(key, QStringLiteral("UndoStrings")));
}

void KTDEItemUndo::setNeedsDisplayWithUndo(KTDEObject &item)
{
    // The step calls this same function, which registers itself again while undoing; that gives
    // redo its step.
    registerUndo<KTDEObject>(&item, [](KTDEObject &o) { setNeedsDisplayWithUndo(o); });
    if (KTDEDesignViewInterface *v = item.link().designView())
        v->setNeedsDisplay();
}

void KTDEItemUndo::setAngleWithUndo(KTDEObject &item, double degrees)
{
    if (degrees == item.angle())
        return;
    // The old angle must be read before setAngle. Turning from 30 to 75 registers 30; undoing
    // calls back with 30 and so registers 75 for redo.
    const double old = item.angle();
    registerUndo<KTDEObject>(&item, [old](KTDEObject &o) { setAngleWithUndo(o, old); });
    item.setAngle(degrees);
    item.link().didChange();
}

void KTDEItemUndo::setBoundsRotationNoUndo(KTDEObject &item, double degrees)
{
    // The manager is fetched once, so disabling and enabling reach the same one even if the item's
    // link changes in between.
    vp::UndoManager *um = item.link().undoManager();
    if (um)
        um->disableUndoRegistration();
    item.setBoundsRotation(degrees);
    if (um)
        um->enableUndoRegistration();
}

void KTDEItemUndo::withoutUndo(KTDEObject &item, const std::function<void()> &f)
{
    vp::UndoManager *um = item.link().undoManager();
    if (um)
        um->disableUndoRegistration();
    f();
    if (um)
        um->enableUndoRegistration();
}
