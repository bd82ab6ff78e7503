// The old-address update's chooser as the window runs it: the per-address
// dialog picks the candidates while the progress panel shows which contact
// the run is at ("住所録の更新を実行中です...[i/n]") and stops the run once
// its cancel button was pressed.
#pragma once

#include "Classes/ContactManager/Document/KTCMOldAddressUpdater.h"

class KTCMProgressPanelController;

class KTCMOldAddressProgress : public KTCMOldAddressChooser {
public:
    KTCMOldAddressProgress(KTCMOldAddressChooser *chooser, KTCMProgressPanelController *panel);
    // The panel closes with the run, however it ends.
    ~KTCMOldAddressProgress() override;
    int chooseCandidate(ContactXMLItem *contact, int location, const QString &searched,
                        const QList<KTCMUpdateAddressItem> &items) override;
    bool progress(int index, int count) override;
    // True when the run stopped at the panel's cancel button.
    bool cancelledInPanel() const { return m_cancelled; }

private:
    KTCMOldAddressChooser *m_chooser;
    KTCMProgressPanelController *m_panel;
    bool m_started = false;
    bool m_cancelled = false;
};
