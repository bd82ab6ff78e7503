// The small floating panels shown next to the only selected item: the
// number of corners of a polygon or star, the picture and mask shape of a
// mask group, and the pen panel while a new path is drawn. One factory per
// design window keeps one controller of each kind and reuses it.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "Classes/Util/KTCMFloatingPalette.h"
class KTDEDesignView;

class KTDEAbstractHUDPanelController : public QObject {
    Q_OBJECT
public:
    explicit KTDEAbstractHUDPanelController(QObject *parent = nullptr);
    ~KTDEAbstractHUDPanelController() override;

    // The panel window (a floating palette that never takes the keyboard).
    virtual KTCMFloatingPalette *window() const { return m_window; }
    KTDEObject *item() const { return m_item; }
    // Stops observing the old item, keeps the new one (or none) and
    // observes its changes.
    virtual void setItem(KTDEObject *item);
    // The canvas that shows the item (for redraws and editing).
    void setDesignView(KTDEDesignView *view) { m_view = view; }
    KTDEDesignView *designView() const { return m_view; }
    virtual void updateView() {}
    // Refreshes and shows the panel unless the item asks for it hidden.
    void objectDidChanged();

protected:
    virtual void addObserversWithObject(KTDEObject *item);
    void removeObservers();
    void observe(const QString &name, const void *sender);

    QPointer<KTCMFloatingPalette> m_window;
    KTDEObject *m_item = nullptr;
    std::weak_ptr<KTDEObject> m_itemRef;
    KTDEDesignView *m_view = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
};

// The pen panel: a hint while a new path is drawn. Once the user closed it,
// it stays away until the program starts again.
class KTDEBezierPathHUDPanelController : public KTDEAbstractHUDPanelController {
    Q_OBJECT
public:
    explicit KTDEBezierPathHUDPanelController(QObject *parent = nullptr);
    KTCMFloatingPalette *window() const override;
    static bool wasClosedByUser();
    static void resetClosedByUser();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class KTDEItemHUDPanelFactory {
public:
    KTDEItemHUDPanelFactory();
    ~KTDEItemHUDPanelFactory();
    static std::unique_ptr<KTDEItemHUDPanelFactory> factory() { return std::make_unique<KTDEItemHUDPanelFactory>(); }

    // The refreshed panel controller of the item's kind given the item, or
    // none for no item and for kinds without a panel.
    KTDEAbstractHUDPanelController *hudController(KTDEObject *item, KTDEDesignView *view = nullptr);
    KTDEBezierPathHUDPanelController *bezierPathHUDController();
    // "KTDEHUDPanelKeyPolygon", "KTDEHUDPanelKeyMaskPolygon", "KTDEHUDPanelKeyMask", or empty.
    static QString prv_keyStringForItem(KTDEObject *item);

private:
    std::map<QString, std::unique_ptr<KTDEAbstractHUDPanelController>> m_huds;
    std::unique_ptr<KTDEBezierPathHUDPanelController> m_pen;
};
