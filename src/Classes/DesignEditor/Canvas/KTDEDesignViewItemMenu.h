// The item context menu of a canvas: made once from the item commands,
// validated each time it opens (a disabled entry tells why in its tooltip),
// and shown without an event loop of its own, so that its choice arrives as
// a signal.
#pragma once
#include <QPoint>

class KTDEDesignView;
class KTDEObject;
class QMenu;

class KTDEDesignViewItemMenu {
public:
    explicit KTDEDesignViewItemMenu(KTDEDesignView &view) : m_view(view) {}
    // Deletes the menu before its part goes: its closing must not reach a part that is gone.
    ~KTDEDesignViewItemMenu();
    KTDEDesignViewItemMenu(const KTDEDesignViewItemMenu &) = delete;
    KTDEDesignViewItemMenu &operator=(const KTDEDesignViewItemMenu &) = delete;

    QMenu *menu();
    // Shows the menu at a global position for an item or none.
    void show(KTDEObject *item, QPoint globalPos);
    // Whether the menu is up (from a right-click until it closes).
    bool isShowing() const { return m_isShowing; }
    void setShowing(bool on) { m_isShowing = on; }

private:
    KTDEDesignView &m_view;
    QMenu *m_menu = nullptr; // a child of the canvas
    bool m_isShowing = false;
};
