// Each panel is made on first use and stored in the application delegate
// under its key, so every window gets the same instance.

#include "KTCMSharedPanels.h"

#include "KTCMProgressPanelController.h"
#include "KTCMUpdateAddressPanelController.h"
#include "KTCMUpdateAddressVerificationController.h"

#include "Platform/UI/Application.h"

namespace {

// The delegate as an object with properties: the holder of the panels.
QObject *holder()
{
    vp::Application *app = vp::Application::instance();
    return app ? dynamic_cast<QObject *>(app->delegate()) : nullptr;
}

template <typename Panel>
Panel *held(const char *key)
{
    QObject *h = holder();
    if (!h)
        return nullptr;
    if (auto *panel = qobject_cast<Panel *>(h->property(key).value<QObject *>()))
        return panel;
    // No parent window: a window that closes must not take the panel with it.
    auto *panel = new Panel(nullptr);
    h->setProperty(key, QVariant::fromValue<QObject *>(panel));
    return panel;
}

} // namespace

KTCMUpdateAddressPanelController *KTCMSharedPanels::updateAddressPanelController()
{
    return held<KTCMUpdateAddressPanelController>("UpdateAddressPanelController");
}

KTCMUpdateAddressVerificationController *KTCMSharedPanels::updateAddressVerificationController()
{
    return held<KTCMUpdateAddressVerificationController>("UpdateAddressVerificationController");
}

KTCMProgressPanelController *KTCMSharedPanels::progressPanelController()
{
    return held<KTCMProgressPanelController>("ProgressPanelController");
}
