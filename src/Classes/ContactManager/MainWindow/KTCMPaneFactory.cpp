// The one registered factory, held in a process-wide pointer.

#include "KTCMPaneFactory.h"

namespace {
KTCMPaneFactory *g_factory = nullptr;
}

KTCMPaneFactory *KTCMPaneFactory::shared()
{
    return g_factory;
}

void KTCMPaneFactory::setShared(KTCMPaneFactory *factory)
{
    g_factory = factory;
}
