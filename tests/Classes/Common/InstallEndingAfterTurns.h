// A launch font installation that ends on the main thread's n-th turn of the
// event loop: a wait for it that stopped the loop would never see it end.
#pragma once

#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"

#include <QTimer>

struct InstallEndingAfterTurns {
    KTFontInstallManager *install = nullptr;
    int turns = 0;
    QTimer ticker;

    InstallEndingAfterTurns(int needed, bool success)
    {
        KTFontInstallManager::releaseSharedInstance();
        install = KTFontInstallManager::sharedInstance();
        install->setInstallStarted();
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [this, needed, success] {
            if (++turns == needed)
                install->finishInstall(success);
        });
        ticker.start();
    }
};
