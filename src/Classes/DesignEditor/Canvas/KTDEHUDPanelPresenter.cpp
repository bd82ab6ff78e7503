// The showing and placing of the canvas's HUD panels.
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelController.h"
#include "Classes/DesignEditor/Canvas/KTDEMaskHUDPanelController.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/Util/KTCMFloatingPalette.h"
#include "Platform/UI/Commands.h"

namespace {
// Both gaps are in widget pixels and are added after the sheet-to-widget conversion, so zooming
// does not stretch them.
constexpr int kGapBelowItem = 40;
constexpr int kPenPanelAboveBottom = 40;

// The path the pen tool is drawing anew, or none.
bool isDrawingNewPath(KTDEDesignView *canvas)
{
    // With nothing being edited the cast gives null and the answer is false. Pen mode alone is not
    // enough, the path must also be extending.
    auto *path = dynamic_cast<KTDEBezierPath *>(canvas->editing().editingGraphic());
    return canvas->tools().isPenToolMode() && path && path->isExtendingPath();
}
} // namespace

KTDEHUDPanelPresenter::KTDEHUDPanelPresenter(KTDEDesignView *canvas)
    : m_canvas(canvas), m_factory(std::make_unique<KTDEItemHUDPanelFactory>())
{
    connect(canvas, &KTDEDesignView::selectionDidChange, this, &KTDEHUDPanelPresenter::selectionDidChange);
    connect(canvas, &KTDEDesignView::penToolModeDidStart, this, &KTDEHUDPanelPresenter::penToolModeDidStart);
    // Selection changes that arrive during drawing are dropped by selectionDidChange, so the end
    // of pen mode has to look at the selection again.
    connect(canvas, &KTDEDesignView::penToolModeDidEnd, this, [this] {
        hidePenPanel();
        selectionDidChange();
    });
    connect(canvas, &KTDEDesignView::graphicsDidMove, this, &KTDEHUDPanelPresenter::placeCurrentPanel);
    connect(canvas, &KTDEDesignView::graphicsDidResize, this, &KTDEHUDPanelPresenter::placeCurrentPanel);
}

// The factory owns the controllers and is destroyed after this body, so the current one can still
// be cleared and hidden here.
KTDEHUDPanelPresenter::~KTDEHUDPanelPresenter() { setCurrent(nullptr); }

void KTDEHUDPanelPresenter::hideAll()
{
    setCurrent(nullptr);
    hidePenPanel();
}

void KTDEHUDPanelPresenter::hidePenPanel()
{
    // The pen panel is made only once the pen tool was used.
    if (!m_penPanelMade)
        return;
    if (KTCMFloatingPalette *w = m_factory->bezierPathHUDController()->window())
        w->hide();
}

// Only a controller that is being replaced loses its item and window. The factory reuses one
// controller per kind: going from one polygon to another passes the same pointer again, and
// clearing it would throw away the item hudController has just set. Showing the new panel is left
// to placeCurrentPanel.
void KTDEHUDPanelPresenter::setCurrent(KTDEAbstractHUDPanelController *c)
{
    if (m_current && m_current != c) {
        // Dropping the item ends its observers, so a later change of the old item cannot bring the
        // hidden panel back.
        m_current->setItem(nullptr);
        if (m_current->window())
            m_current->window()->hide();
    }
    m_current = c;
}

void KTDEHUDPanelPresenter::selectionDidChange()
{
    KTDEDesignView *canvas = m_canvas;
    if (!canvas)
        return;
    // While a new path is drawn nothing changes.
    if (isDrawingNewPath(canvas))
        return;
    // A mask group being edited, or editing a part, keeps the panel.
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(m_current ? m_current->item() : nullptr);
        mg && (canvas->editing().editingGraphic() == mg || mg->mode() != KTDEMaskGroup::ModeGroup) &&
        canvas->designItemController()->selectedGraphics().contains(mg)) {
        // The panel is only hidden in pen mode. It stays current and keeps its mask group.
        if (canvas->tools().isPenToolMode() && m_current->window())
            m_current->window()->hide();
        return;
    }
    const QList<KTDEObject *> sel = canvas->designItemController()->selectedGraphics();
    // hudController already hands the item to the controller, so this runs before setCurrent. No
    // item, several items or a hidden canvas give null, which makes setCurrent put the old panel
    // away.
    KTDEAbstractHUDPanelController *c =
        sel.size() == 1 && canvas->isVisible() ? m_factory->hudController(sel.first(), canvas) : nullptr;
    setCurrent(c);
    if (!c)
        return;
    // The mask panel's photo button opens the photo panel (once per panel).
    auto *mask = dynamic_cast<KTDEMaskHUDPanelController *>(c);
    // Controllers are reused between selections. Without the set each new selection would add
    // another connection, and one click would perform the command several times.
    if (mask && !m_photoButtonsConnected.contains(mask)) {
        m_photoButtonsConnected.insert(mask);
        connect(mask, &KTDEMaskHUDPanelController::photoPanelRequested, this,
                [] { vp::CommandRouter::shared().perform(QStringLiteral("showPhotoPanel:")); });
    }
    placeCurrentPanel();
}

void KTDEHUDPanelPresenter::placeCurrentPanel()
{
    KTDEDesignView *canvas = m_canvas;
    if (!canvas || !m_current || !m_current->item() || !m_current->window())
        return;
    KTDEObject *item = m_current->item();
    KTCMFloatingPalette *w = m_current->window();
    // The controller stays current while hidden, so the next placement shows the panel again once
    // the item no longer asks for this.
    if (item->capabilities().needsHideHUD) {
        w->hide();
        return;
    }
    // The width must be final before it is used for centring. For an item whose widget rectangle
    // has its centre at x 300 and its bottom at 200, the anchor is (300, 240) before mapping; a
    // panel 120 wide starts 60 to the left of it.
    w->adjustSize();
    const QRectF r = canvas->itemHost().widgetRectForSheetRect(item->outerBounds());
    const QPoint below = canvas->mapToGlobal(QPoint(int(r.center().x()), int(r.bottom()) + kGapBelowItem));
    w->move(below.x() - w->width() / 2, below.y());
    w->show();
}

void KTDEHUDPanelPresenter::penToolModeDidStart()
{
    KTDEDesignView *canvas = m_canvas;
    if (!canvas)
        return;
    // A new path, or a selected path that is being extended.
    const QList<KTDEObject *> sel = canvas->designItemController()->selectedGraphics();
    auto *extended = sel.size() == 1 ? dynamic_cast<KTDEBezierPath *>(sel.first()) : nullptr;
    // An empty selection means a new path. Any selection other than one extending path leaves the
    // panels as they are.
    if (!sel.isEmpty() && !(extended && extended->isExtendingPath()))
        return;
    setCurrent(nullptr);
    // From here on hidePenPanel may ask the factory for the pen controller without creating it
    // needlessly.
    m_penPanelMade = true;
    KTCMFloatingPalette *w = m_factory->bezierPathHUDController()->window();
    if (!w)
        return;
    QWidget *window = canvas->window();
    w->adjustSize();
    const QRect frame = window->frameGeometry();
    // With a frame bottom at 900 and a panel 50 high the top is at 810, which leaves the gap of 40
    // under the panel.
    w->move(frame.center().x() - w->width() / 2, frame.bottom() - kPenPanelAboveBottom - w->height());
    w->show();
}
