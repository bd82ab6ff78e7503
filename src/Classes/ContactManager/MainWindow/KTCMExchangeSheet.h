// The sheet an import into or an export from the address-book window shows
// while it runs beside the window: window-modal (the book cannot change
// under it, the window still answers), a caption counting the contacts
// ("caption[done/total]"), a bar and a cancel button. Copies share the one
// sheet; the sheet goes when closed or with its window.
#pragma once

#include "Classes/Exchange/KTImportProgress.h"

#include <QPointer>
#include <QString>

#include <functional>

class KTCMProgressPanelController;
class QWidget;

class KTCMExchangeSheet {
public:
    enum Stop { CanStop, CannotStop };
    // Shows the sheet on the window; one that cannot stop has no cancel button.
    KTCMExchangeSheet(QWidget *window, const QString &caption, Stop stop = CanStop);

    // The counts shown; false once the user cancelled (or the sheet is gone).
    KTImportProgressHandler progress() const;
    // Whether the user cancelled.
    std::function<bool()> stopped() const;
    void close() const;

private:
    QPointer<KTCMProgressPanelController> m_sheet;
    QString m_caption;
};
