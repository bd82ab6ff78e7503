// The panel base, the pen panel and the factory of the item panels.
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEMaskHUDPanelController.h"
#include "Classes/DesignEditor/Canvas/KTDEPolygonHUDPanelController.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/Util/KTCMFloatingPalette.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Supplies the floating panels that belong to the selected item or the pen tool. The factory picks
// a panel by the item's kind, builds it on first use and then points the same panel at each new
// item; the base class watches that item's change notices and refreshes the panel. This flag is
// shared by all pen panels in the process, so closing one keeps them all away until it is reset.
bool g_penPanelClosed = false;
}

KTDEAbstractHUDPanelController::KTDEAbstractHUDPanelController(QObject *parent) : QObject(parent)
{
    // Created without a parent, so the destructor has to delete it.
    m_window = new KTCMFloatingPalette();
    m_window->awakeFromNib();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

KTDEAbstractHUDPanelController::~KTDEAbstractHUDPanelController()
{
    // The observers capture this object, so they go before anything else is torn down.
    removeObservers();
    delete m_window.data();
}

void KTDEAbstractHUDPanelController::observe(const QString &name, const void *sender)
{
    m_observers.push_back(vp::NotificationCenter::defaultCenter().observe(name, sender, [this](const vp::Notification &) {
        // m_item is a raw pointer, so the weak reference is what tells whether the item still
        // exists; a late notice for a dead item is ignored.
        if (!m_itemRef.expired())
            objectDidChanged();
    }));
}

void KTDEAbstractHUDPanelController::removeObservers()
{
    m_observers.clear();
}

void KTDEAbstractHUDPanelController::addObserversWithObject(KTDEObject *item)
{
    if (item)
        observe(QStringLiteral("KTDEObjectDidChange"), item);
}

void KTDEAbstractHUDPanelController::setItem(KTDEObject *item)
{
    // The old item's observers must go first, or the panel would go on reacting to it as well. A
    // null item leaves the panel with no observers.
    removeObservers();
    m_item = item;
    m_itemRef = item ? item->weak_from_this() : std::weak_ptr<KTDEObject>();
    addObserversWithObject(item);
}

void KTDEAbstractHUDPanelController::objectDidChanged()
{
    // The contents are refreshed before the window can be shown, so it does not appear with old
    // values.
    updateView();
    if (m_window && m_item)
        m_window->setVisible(!m_item->capabilities().needsHideHUD);
}

// ---------------------------------------------------------------- pen panel

KTDEBezierPathHUDPanelController::KTDEBezierPathHUDPanelController(QObject *parent)
    : KTDEAbstractHUDPanelController(parent)
{
    auto *layout = new QVBoxLayout(m_window);
    auto *label = new QLabel(QStringLiteral("クリックで点を追加、ドラッグで曲線、最初の点をクリックで閉じる、"
                                            "ダブルクリックか Enter キーで終了"),
                             m_window);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_window->installEventFilter(this);
}

KTCMFloatingPalette *KTDEBezierPathHUDPanelController::window() const
{
    // After a close, callers get no window at all, though the panel still owns it.
    return g_penPanelClosed ? nullptr : m_window.data();
}

bool KTDEBezierPathHUDPanelController::wasClosedByUser() { return g_penPanelClosed; }
void KTDEBezierPathHUDPanelController::resetClosedByUser() { g_penPanelClosed = false; }

bool KTDEBezierPathHUDPanelController::eventFilter(QObject *watched, QEvent *event)
{
    // Hiding a window sends no Close event, so only a real close sets the flag. The event is
    // passed on and still closes the window.
    if (watched == m_window && event->type() == QEvent::Close)
        g_penPanelClosed = true;
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- factory

KTDEItemHUDPanelFactory::KTDEItemHUDPanelFactory() = default;
KTDEItemHUDPanelFactory::~KTDEItemHUDPanelFactory() = default;

// A mask group whose mask is a polygon gets its own key, apart from other masks. An empty key
// means the item has no panel.
QString KTDEItemHUDPanelFactory::prv_keyStringForItem(KTDEObject *item)
{
    if (dynamic_cast<KTDEPolygon *>(item))
        return QStringLiteral("KTDEHUDPanelKeyPolygon");
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(item)) {
        if (dynamic_cast<KTDEPolygon *>(mg->maskObject().get()))
            return QStringLiteral("KTDEHUDPanelKeyMaskPolygon");
        return QStringLiteral("KTDEHUDPanelKeyMask");
    }
    return QString();
}

KTDEAbstractHUDPanelController *KTDEItemHUDPanelFactory::hudController(KTDEObject *item, KTDEDesignView *view)
{
    if (!item)
        return nullptr;
    const QString key = prv_keyStringForItem(item);
    if (key.isEmpty())
        return nullptr;
    // There is one panel per key, so two polygons share one, and asking for the second takes the
    // panel away from the first.
    auto it = m_huds.find(key);
    if (it == m_huds.end()) {
        std::unique_ptr<KTDEAbstractHUDPanelController> c;
        if (key == QLatin1String("KTDEHUDPanelKeyPolygon"))
            c = std::make_unique<KTDEPolygonHUDPanelController>();
        else if (key == QLatin1String("KTDEHUDPanelKeyMaskPolygon"))
            c = std::make_unique<KTDEPolygonMaskHUDPanelController>();
        else
            c = std::make_unique<KTDEMaskHUDPanelController>();
        it = m_huds.emplace(key, std::move(c)).first;
    }
    KTDEAbstractHUDPanelController *c = it->second.get();
    // The view and item are set before the refresh, which would otherwise show the previous item.
    // The factory keeps ownership of the returned panel.
    c->setDesignView(view);
    c->setItem(item);
    c->updateView();
    return c;
}

KTDEBezierPathHUDPanelController *KTDEItemHUDPanelFactory::bezierPathHUDController()
{
    // Made on first use and kept; the caller must not delete it.
    if (!m_pen)
        m_pen = std::make_unique<KTDEBezierPathHUDPanelController>();
    return m_pen.get();
}
