// Finds the framework's resource folder once.
#include "KTCommon/KTCommonBundle.h"

#include "Platform/Foundation/Paths.h"

// Resolves the bundle on the first call and keeps it for the life of the process; if no folder is
// found, a bundle made from an empty list stands in.
vp::Bundle &KTCommonBundle::bundle()
{
    static std::shared_ptr<vp::Bundle> bundle = [] {
        std::shared_ptr<vp::Bundle> b = vp::Bundle::bundleWithPath(vp::Paths::findResource(QStringLiteral("KTCommon")));
        if (!b)
            b = std::make_shared<vp::Bundle>(QStringList());
        return b;
    }();
    return *bundle;
}

QString KTCommonBundle::localizedString(const QString &key)
{
    return bundle().localizedString(key, QString(), QStringLiteral("Localizable"));
}
