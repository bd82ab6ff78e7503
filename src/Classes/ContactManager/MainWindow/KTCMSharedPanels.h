// The panels of the old-address update are made once and kept by the
// application delegate, which holds them under their keys
// ("UpdateAddressPanelController", "UpdateAddressVerificationController",
// "ProgressPanelController")
// and deletes them when it goes; every address-book window reuses them.
// Without a delegate that can hold them, none is given and the caller
// makes its own for the run.
#pragma once

class KTCMProgressPanelController;
class KTCMUpdateAddressPanelController;
class KTCMUpdateAddressVerificationController;

namespace KTCMSharedPanels {

KTCMUpdateAddressPanelController *updateAddressPanelController();
KTCMUpdateAddressVerificationController *updateAddressVerificationController();
KTCMProgressPanelController *progressPanelController();

} // namespace KTCMSharedPanels
