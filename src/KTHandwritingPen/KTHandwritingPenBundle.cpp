/*
 * Gives access to the pen's resource bundle, found once on first use, and loads images from it by
 * name, trying SVG before PNG.
 */
#include "KTHandwritingPenBundle.h"

#include "Platform/Foundation/Paths.h"

#include <QImageReader>

vp::Bundle &KTHandwritingPenBundle::bundle()
{
    static std::shared_ptr<vp::Bundle> bundle = [] {
        std::shared_ptr<vp::Bundle> b =
            vp::Bundle::bundleWithPath(vp::Paths::findResource(QStringLiteral("KTHandwritingPen")));
        // An empty bundle stands in when none is found, so the reference returned is valid.
        return b ? b : std::make_shared<vp::Bundle>(QStringList());
    }();
    return *bundle;
}

QImage KTHandwritingPenBundle::imageNamed(const QString &name)
{
    for (const char *ext : {"svg", "png"}) {
        const QString path = bundle().pathForResource(name, QLatin1String(ext));
        if (!path.isEmpty())
            return QImageReader(path).read();
    }
    return {};
}
