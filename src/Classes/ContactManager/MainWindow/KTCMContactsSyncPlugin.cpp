// The sync runners over the sync plugin (see KTCMContactsSyncPlugin.h).
#include "KTCMContactsSyncPlugin.h"

#include "KTCMContactsSync.h"

#include "Platform/UI/PluginLoader.h"

namespace {
KTCMContactsSyncPlugin *syncPlugin(QWidget *window)
{
    return vp::pluginForCommand<KTCMContactsSyncPlugin>(kKTCMContactsSyncPluginName, window);
}
} // namespace

void KTCMContactsSync::setRunnersFromPlugin()
{
    // The plugin is asked for inside the lambda, when a sync runs, so setting the runners at
    // start-up loads nothing. With a null plugin the run ends here.
    setRunner([](KTCMAddressBook *book, QWidget *window) {
        if (KTCMContactsSyncPlugin *sync = syncPlugin(window))
            sync->runContactsSync(book, window);
    });
    setQuickStartRunner([](KTCMAddressBook *book, QWidget *window) {
        KTCMContactsSyncPlugin *sync = syncPlugin(window);
        // False stands both for a plugin that could not be had and for a run the plugin itself
        // reports as not ended.
        return sync && sync->runContactsSyncInQuickStart(book, window);
    });
}
