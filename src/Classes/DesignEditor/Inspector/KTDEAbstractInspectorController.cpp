// The inspector base: items, observation, deferred refresh, undo steps.
#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPointer>
#include <QTimer>

KTDEAbstractInspectorController::KTDEAbstractInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
}

KTDEAbstractInspectorController::~KTDEAbstractInspectorController() = default;

// Gives plain pointers without a share in ownership, so use them at once and do not keep them for
// later access. The result is also empty when no list is set; haveItems tells the two cases apart.
KTDEAbstractInspectorController::Items KTDEAbstractInspectorController::items() const
{
    Items live;
    if (m_items)
        for (const auto &w : *m_items)
            if (auto item = w.lock())
                live.append(item.get());
    return live;
}

vp::UndoManager *KTDEAbstractInspectorController::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

bool KTDEAbstractInspectorController::canSetItems(const Items &items) const
{
    if (isValidList(items))
        return true;
    for (KTDEObject *item : items)
        if (!item || !isValidObject(item))
            return false;
    return true;
}

void KTDEAbstractInspectorController::setItems(const std::optional<Items> &items)
{
    // The checks that can refuse a list come before anything is taken down, so after a refusal the
    // old items are still held and observed.
    if (items && (!canSetItems(*items) || !doPreSetItems(*items)))
        return;
    doRemoveObservers();
    if (!items) {
        m_items.reset();
        doAddObservers();
        return;
    }
    QList<std::weak_ptr<KTDEObject>> kept;
    for (KTDEObject *item : *items)
        kept.append(item->weak_from_this());
    m_items = kept;
    // A false from doPostSetItems keeps the new items but skips both their observers and the
    // refresh.
    if (doPostSetItems(*items)) {
        doAddObservers();
        updateView();
    }
}

void KTDEAbstractInspectorController::doAddObservers()
{
    for (KTDEObject *item : items())
        m_observers.emplace_back(QStringLiteral("KTDEObjectDidChange"), item,
                                 [this, item](const vp::Notification &) { graphicChanged(item); });
}

void KTDEAbstractInspectorController::doRemoveObservers()
{
    m_observers.clear();
}

void KTDEAbstractInspectorController::graphicChanged(KTDEObject *item)
{
    // Each hook runs only if the one before it returned true, so an override can stop the handling
    // early.
    if (doPreGraphicChanged(item) && doGraphicChanged(item))
        doPostGraphicChanged(item);
}

void KTDEAbstractInspectorController::promiseAfterUpdateView()
{
    if (m_isPromiseAfterUpdateView)
        return;
    m_isPromiseAfterUpdateView = true;
    // Bound to this widget: the task goes with the inspector if it dies first.
    QTimer::singleShot(0, this, [this] {
        // The flag stays up while updateView runs, so a refresh that itself asks for another does
        // not queue one turn after turn.
        updateView();
        m_isPromiseAfterUpdateView = false;
    });
}

bool KTDEAbstractInspectorController::isAnyItemRotating() const
{
    for (KTDEObject *item : items())
        if (item->state().isRotating())
            return true;
    return false;
}

void KTDEAbstractInspectorController::changeItems(const QString &undoKey, const std::function<void()> &change)
{
    KTDEInspectorUndo::changeAsOneStep(undoManager(), undoKey, change);
}

bool KTDEAbstractInspectorController::continuesStepperRun(const void *runKey) const
{
    vp::UndoManager *um = undoManager();
    if (!um || !runKey || m_stepperRun.key != runKey || um->isUndoing() || um->isRedoing() ||
        !um->isUndoRegistrationEnabled())
        return false;
    // The run's step is the newest one, or still the open one of its event.
    const bool newest = um->groupingLevel() == 0 ? um->newestUndoGroupSerial() == m_stepperRun.undoGroup
                                                 : um->groupingLevel() == 1 && um->openGroupSerial() == m_stepperRun.undoGroup;
    // The undo manager was found above, which means m_document is set here.
    return newest && m_document->changes().changeCount() == m_stepperRun.changeCount && items() == m_stepperRun.items;
}

void KTDEAbstractInspectorController::changeItemsInRun(const void *runKey, const QString &undoKey,
                                                       const std::function<void()> &change)
{
    vp::UndoManager *um = undoManager();
    // A joined click leaves m_stepperRun alone, so the next one joins only while the change count
    // still equals the recorded one. When clicks take a value from 10 to 11, 12 and 13, only the
    // first is recorded, and one undo gives 10.
    if (continuesStepperRun(runKey)) {
        // Undoing the run's step gives back the values from before its first
        // click, and redoing it the values its last click left.
        um->disableUndoRegistration();
        change();
        um->enableUndoRegistration();
        return;
    }
    // Cleared first, so that a click without a key or an undo manager cannot leave an older run to
    // be continued.
    m_stepperRun = {};
    changeItems(undoKey, change);
    if (!um || !runKey)
        return;
    const quint64 group = um->groupingLevel() == 0 ? um->newestUndoGroupSerial() : um->openGroupSerial();
    // The change count is taken after the change and so includes the first click. The item
    // pointers are kept for comparison only and are not dereferenced.
    if (group != 0)
        m_stepperRun = {runKey, items(), group, m_document->changes().changeCount()};
}
