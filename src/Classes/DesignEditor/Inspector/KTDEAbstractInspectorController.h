// The base of every inspector of the design window: it holds the items being
// edited and their document, observes each item's "KTDEObjectDidChange",
// folds refresh requests into one per turn of the event loop, and runs an
// edit of many items as one named undo step.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KTDEDocument;
class KTDESettingViewHost;
namespace vp {
class UndoManager;
}

class KTDEAbstractInspectorController : public QWidget {
    Q_OBJECT
public:
    using Items = QList<KTDEObject *>;

    explicit KTDEAbstractInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAbstractInspectorController() override;

    // The items still alive of the list last given (an item the design lost
    // drops out instead of dangling).
    Items items() const;
    // Whether a list is set; an empty list counts as set.
    bool haveItems() const { return m_items.has_value(); }
    // Replaces the edited items; nothing detaches the inspector. A list the
    // inspector does not serve is ignored.
    virtual void setItems(const std::optional<Items> &items);

    KTDEDocument *document() const { return m_document; }
    virtual void setDocument(KTDEDocument *document) { m_document = document; }
    vp::UndoManager *undoManager() const;

    // Refreshes every control from the items.
    virtual void updateView() {}
    // One refresh on the next turn of the event loop, however often asked.
    void promiseAfterUpdateView();

    bool isUpdatingItemsAttributes() const { return m_isUpdatingItemsAttributes; }
    void setIsUpdatingItemsAttributes(bool on) { m_isUpdatingItemsAttributes = on; }

    // True when the list as a whole, or else every item of it, is served.
    bool canSetItems(const Items &items) const;

protected:
    // Whether the inspector serves one item / the whole list.
    virtual bool isValidObject(KTDEObject *item) const = 0;
    virtual bool isValidList(const Items &) const { return false; }

    virtual bool doPreSetItems(const Items &) { return true; }
    virtual bool doPostSetItems(const Items &) { return true; }
    virtual bool doPreGraphicChanged(KTDEObject *) { return true; }
    virtual bool doGraphicChanged(KTDEObject *)
    {
        updateView();
        return true;
    }
    virtual bool doPostGraphicChanged(KTDEObject *) { return true; }
    virtual void doAddObservers();
    virtual void doRemoveObservers();

    KTDESettingViewHost *host() const { return m_host; }
    // True when any item is being turned by a control: refreshes wait.
    bool isAnyItemRotating() const;
    // Runs the change as one undo step named by the "UndoStrings" key.
    void changeItems(const QString &undoKey, const std::function<void()> &change);
    // The same for a click on a stepper's arrows: a run of clicks on one
    // stepper (runKey) for the same items is one step. A later click joins the
    // step of the first while that step is still the newest and the design
    // has not been saved, undone or otherwise changed since.
    void changeItemsInRun(const void *runKey, const QString &undoKey, const std::function<void()> &change);

private:
    void graphicChanged(KTDEObject *item);

    KTDESettingViewHost *m_host;
    std::optional<QList<std::weak_ptr<KTDEObject>>> m_items;
    KTDEDocument *m_document = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
    bool m_isPromiseAfterUpdateView = false;
    bool m_isUpdatingItemsAttributes = false;
    struct StepperRun {
        const void *key = nullptr;
        Items items;
        quint64 undoGroup = 0;
        qint64 changeCount = 0;
    };
    bool continuesStepperRun(const void *runKey) const;
    StepperRun m_stepperRun;
};
