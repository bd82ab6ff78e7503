// The window's import as the progress panel shows it: after each batch of
// new contacts the panel says how many are in ("連絡先を読み込んでいます...
// [i/n]") and the import stops once its cancel button was pressed. The panel
// shows from the first batch on and closes with this object.
#pragma once

#include <QtGlobal>

class KTCMProgressPanelController;

class KTCMImportProgress {
public:
    explicit KTCMImportProgress(KTCMProgressPanelController *panel);
    ~KTCMImportProgress();
    KTCMImportProgress(const KTCMImportProgress &) = delete;
    KTCMImportProgress &operator=(const KTCMImportProgress &) = delete;

    // The import's progress handler: false once the panel was cancelled.
    bool operator()(qint64 done, qint64 total);
    bool cancelledInPanel() const { return m_cancelled; }

private:
    KTCMProgressPanelController *m_panel;
    bool m_started = false;
    bool m_cancelled = false;
};
