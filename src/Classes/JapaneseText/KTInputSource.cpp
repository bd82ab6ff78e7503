// Input-source services: the system's service, or the unreachable-framework
// stand-in.
#include "Classes/JapaneseText/KTInputSource.h"

#include "Classes/JapaneseText/KTDBusInputSourceService.h"

#include <QCoreApplication>

std::shared_ptr<KTInputSourceService> KTInputSourceService::systemService()
{
    // The desktop's input method framework (IBus, else fcitx5) when one answers
    // on D-Bus; else a service that provides nothing, so switching is a no-op.
    // Looked up once, after the application object exists.
    static const std::shared_ptr<KTInputSourceService> none = std::make_shared<KTNullInputSourceService>();
    static std::shared_ptr<KTInputSourceService> service;
    if (!service && QCoreApplication::instance()) {
        auto dbus = std::make_shared<KTDBusInputSourceService>();
        service = dbus->isConnected() ? std::shared_ptr<KTInputSourceService>(std::move(dbus)) : none;
    }
    return service ? service : none;
}

QList<KTInputSourceRef> KTInputSourceService::matchingSources(const QList<KTInputSourceRef> &sources,
                                                              const QVariantMap &filter, bool includeAllInstalled)
{
    QList<KTInputSourceRef> out;
    for (const KTInputSourceRef &s : sources) {
        if (!includeAllInstalled && !s->property(KTInputSourcePropertyIsEnabled).toBool())
            continue;
        bool match = true;
        for (auto it = filter.cbegin(); it != filter.cend() && match; ++it)
            match = s->property(it.key()) == it.value();
        if (match)
            out.append(s);
    }
    return out;
}
