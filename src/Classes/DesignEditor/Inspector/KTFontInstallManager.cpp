#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"

#include "Platform/Foundation/Error.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

namespace {

QMutex g_lock;
KTFontInstallManager *g_shared = nullptr;
KTFontUtil::ErrorPresenter g_presenter = nullptr;

} // namespace

KTFontInstallManager *KTFontInstallManager::sharedInstance()
{
    QMutexLocker lock(&g_lock);
    if (!g_shared)
        g_shared = new KTFontInstallManager;
    return g_shared;
}

void KTFontInstallManager::releaseSharedInstance()
{
    QMutexLocker lock(&g_lock);
    delete g_shared;
    g_shared = nullptr;
}

void KTFontInstallManager::waitFontInstall(int giveUpMs) const
{
    QDeadlineTimer deadline(giveUpMs);
    // The flags are set by the installing thread itself: no event loop is needed.
    while (m_started && !isFinished() && !deadline.hasExpired())
        QThread::msleep(10);
}

bool KTFontUtil::installFont(vp::Error *error)
{
    Q_UNUSED(error);
    return true;
}

void KTFontUtil::showFontInstallationError(const vp::Error &error)
{
    if (!error.isNull() && g_presenter)
        g_presenter(error);
}

void KTFontUtil::setErrorPresenter(ErrorPresenter presenter) { g_presenter = presenter; }
