// The registry of open address books.
#include "Classes/DesignEditor/Window/KTDEContactListSource.h"

#include <QPointer>

namespace {
QList<QPointer<KTDEContactListSource>> &registry()
{
    // Never destroyed: sources held by other statics go away after it would.
    static auto *sources = new QList<QPointer<KTDEContactListSource>>;
    return *sources;
}
}

KTDEContactListSource::KTDEContactListSource(QObject *parent) : QObject(parent) { registry().append(this); }

KTDEContactListSource::~KTDEContactListSource()
{
    registry().removeIf([this](const QPointer<KTDEContactListSource> &p) { return p.isNull() || p == this; });
}

QList<KTDEContactListSource *> KTDEContactListSource::openSources()
{
    QList<KTDEContactListSource *> out;
    for (const auto &p : std::as_const(registry()))
        if (p)
            out.append(p);
    return out;
}
