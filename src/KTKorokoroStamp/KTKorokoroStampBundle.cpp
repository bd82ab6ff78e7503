/*
 * Serves the stamp tool's strings and colours from one resource bundle, looked up on first use and
 * kept for the calls after it.
 */
#include "KTKorokoroStampBundle.h"

#include "KTCommon/KTAssetColor.h"
#include "Platform/Foundation/Paths.h"

QString KTKorokoroStampBundle::resourceFolder() { return vp::Paths::findResource(QStringLiteral("KTKorokoroStamp")); }

vp::Bundle &KTKorokoroStampBundle::bundle()
{
    static std::shared_ptr<vp::Bundle> bundle = [] {
        std::shared_ptr<vp::Bundle> b = vp::Bundle::bundleWithPath(resourceFolder());
        // An empty bundle stands in when none is found, so the reference returned below is never
        // to null.
        return b ? b : std::make_shared<vp::Bundle>(QStringList());
    }();
    return *bundle;
}

QString KTKorokoroStampBundle::localizedString(const char *key)
{
    return bundle().localizedString(QString::fromLatin1(key), QString(), QStringLiteral("Localizable"));
}

QColor KTKorokoroStampBundle::color(const QString &name, const QColor &fallback)
{
    const QColor c = KTAssetColor::fetchAssetColorBundle(name, bundle());
    return c.isValid() ? c : fallback;
}
