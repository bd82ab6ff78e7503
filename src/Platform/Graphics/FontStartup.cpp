#include "Platform/Graphics/FontStartup.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Graphics/Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace vp {

struct FontInitialization::Impl {
    std::thread thread;
    bool result = false;
};

FontInitialization::FontInitialization()
    : d(std::make_unique<Impl>())
{
    // The resource folder is found here, as finding it may ask the
    // application object that the main thread is about to make.
    const QString path = Paths::findResource(QStringLiteral("fonts/fonts.conf"));
    d->thread = std::thread([impl = d.get(), path] { impl->result = initializeFontsWithConfiguration(path); });
}

FontInitialization::~FontInitialization() { wait(); }

bool FontInitialization::wait()
{
    if (d->thread.joinable())
        d->thread.join();
    return d->result;
}

void warmUpFontDatabase(const QFont &font)
{
    static std::atomic_bool started{false};
    if (started.exchange(true))
        return;
    vp::startOnPool(vp::workerPool(), [font] {
        // Listing the families fills the database; measuring kana and kanji
        // makes Qt find (and keep) the fonts that stand in for them.
        (void)QFontDatabase::families();
        (void)QFontMetricsF(font).horizontalAdvance(QStringLiteral("はがき住所録アイウ"));
    });
}

} // namespace vp
