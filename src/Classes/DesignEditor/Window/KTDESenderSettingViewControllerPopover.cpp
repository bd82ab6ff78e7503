// The sender chooser as a popover of the canvas: a transient popup next to
// the double-clicked sender item, set up with the contacts selected in the
// design window's bound address book. It closes when the user clicks
// elsewhere, presses OK, or the item is no longer selected.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDESenderSettingViewController.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/UI/Commands.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The selected contacts of the design window showing the document, asked
// afresh each time (the book may change or close while the chooser is open).
std::shared_ptr<KTCMContactXMLItemList> selectedContactsOf(KTDEDocument *document)
{
    if (!document)
        return nullptr;
    for (KTDEDocumentWindowController *wc : document->windowControllers()) {
        auto *window = dynamic_cast<KTDEDesignWindowController *>(wc);
        if (!window)
            continue;
        QPointer<KTDEDesignWindowController> guard(window);
        return KTCMContactXMLItemList::contactXMLItemList([guard] {
            return guard ? guard->binding().contactListAccessor().selectedObjects() : QList<ContactXMLItem *>();
        });
    }
    return nullptr;
}

void showSenderPopover(KTDEDesignView *canvas, KTDEObject *item)
{
    auto *sender = dynamic_cast<KTDESenderProtocol *>(item);
    if (!canvas || !sender)
        return;
    auto *popover = new QWidget(canvas, Qt::Popup);
    popover->setObjectName(QStringLiteral("KTDESenderPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(popover);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *chooser = new KTDESenderSettingViewController(popover);
    layout->addWidget(chooser);
    QPointer<QWidget> guard(popover);
    chooser->setupWithTargetSenderObject(item, sender, canvas->drawDocument(),
                                         selectedContactsOf(canvas->drawDocument()), [guard] {
                                             if (guard)
                                                 guard->close();
                                         });
    chooser->setPreferencesOpener(
        [](qint64) { vp::CommandRouter::shared().perform(QStringLiteral("editSenderSetting:")); });
    // Deselecting the item closes the chooser.
    const std::weak_ptr<KTDEObject> life = item->weak_from_this();
    QObject::connect(canvas, &KTDEDesignView::selectionDidChange, popover, [guard, canvas, life] {
        const KTDEObjectRef target = life.lock();
        if (guard && (!target || !canvas->designItemController()->selectedGraphics().contains(target.get())))
            guard->close();
    });
    // Next to the item, at its right edge.
    const QRectF r = canvas->itemHost().widgetRectForSheetRect(item->drawingBounds());
    popover->adjustSize();
    popover->move(canvas->mapToGlobal(QPoint(int(r.right()) + 4, int(r.center().y() - popover->height() / 2.0))));
    popover->show();
}

// The canvas shows the chooser through this presenter; installed when the
// window library loads.
[[maybe_unused]] const bool installed = [] {
    KTDEDesignViewEditing::setSenderPopoverPresenter(&showSenderPopover);
    return true;
}();

} // namespace
