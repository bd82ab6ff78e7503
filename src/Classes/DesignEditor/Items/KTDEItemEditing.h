// How an item is created with the mouse and edited in place: the protocol
// the canvas speaks with every item. The base makes the item in the box the
// canvas dragged and keeps the item's editing flag; kinds that create or
// edit otherwise install a subclass with KTDEObject::setEditing from their
// constructor. The item owns its part (KTDEObject::editing()).
#pragma once
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"

#include <functional>

class KTDEObject;

class KTDEItemEditing {
public:
    explicit KTDEItemEditing(KTDEObject &item) : m_item(item) {}
    virtual ~KTDEItemEditing() = default;
    KTDEItemEditing(const KTDEItemEditing &) = delete;
    KTDEItemEditing &operator=(const KTDEItemEditing &) = delete;

    // ---- Creation. The item takes the box the canvas dragged; false when
    // the box is empty.
    virtual bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view);
    // After the canvas put the new item on the design.
    virtual void didCreateItemWithEvent(const KTDEEvent &, KTDEDesignViewInterface *) {}
    // True while the item is being created.
    virtual bool isCreating() const;

    // ---- Editing in place.
    virtual void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view);
    virtual void endEditingInView(KTDEDesignViewInterface *view);
    // Ends the editing through the canvas; without one the item ends it itself.
    virtual void endEditing();
    virtual bool editWithEvent(const KTDEEvent &, KTDEDesignViewInterface *) { return false; }
    // Deletes what the edit has chosen (points of a path, a member of a
    // mask group); a cut may take the whole item instead.
    virtual void deleteForEditingInViewIsCut(KTDEDesignViewInterface *, bool) {}

protected:
    KTDEObject &item() const { return m_item; }

private:
    KTDEObject &m_item;
};

// The base protocol with steps of the kind's own around creation: after the
// item took the dragged box (told whether it did), and after the canvas put
// it on the design. Kinds whose text runs vertically in a tall box use it.
class KTDEItemCreationSteps : public KTDEItemEditing {
public:
    using Created = std::function<void(bool created)>;
    using Placed = std::function<void()>;
    KTDEItemCreationSteps(KTDEObject &item, Created created, Placed placed = {})
        : KTDEItemEditing(item), m_created(std::move(created)), m_placed(std::move(placed))
    {
    }
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    void didCreateItemWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    // The step of kinds whose text runs vertically in a box taller than wide:
    // sets vertical (the kind's own flag) when the created box is.
    static Created verticalWhenTall(const KTDEObject &item, bool &vertical);

private:
    Created m_created;
    Placed m_placed;
};
