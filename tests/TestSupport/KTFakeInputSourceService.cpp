// The in-memory input method framework of the tests.
#include "KTFakeInputSourceService.h"

KTInputSourceRef KTFakeInputSourceService::addInputSource(const QString &identifier, const QVariantMap &properties)
{
    auto source = std::make_shared<KTInputSource>();
    source->identifier = identifier;
    source->properties = properties;
    // Inserted after the copy, so the ID property equals the identifier even when the given
    // properties carry another ID.
    source->properties.insert(KTInputSourcePropertyID, identifier);
    m_sources.append(source);
    return source;
}

// Accepts an identifier that was never added: the current source is then null, and the last
// ASCII-capable one is kept.
void KTFakeInputSourceService::setCurrent(const QString &identifier)
{
    m_current = identifier;
    if (KTInputSourceRef s = find(identifier); s && s->property(KTInputSourcePropertyIsASCIICapable).toBool())
        m_lastASCII = identifier;
}

// m_off has one bit per switched-off service, so 0 means all are provided. For a service of value
// 2, off sets bit 4 and on clears it. This changes only what provides() answers; the other methods
// don't read m_off.
void KTFakeInputSourceService::setProvides(Service service, bool on)
{
    if (on)
        m_off &= ~(1u << service);
    else
        m_off |= 1u << service;
}

bool KTFakeInputSourceService::provides(Service service) const
{
    return !(m_off & (1u << service));
}

// The earliest added source wins when two share an identifier.
KTInputSourceRef KTFakeInputSourceService::find(const QString &identifier) const
{
    for (const KTInputSourceRef &s : m_sources)
        if (s->identifier == identifier)
            return s;
    return nullptr;
}

KTInputSourceRef KTFakeInputSourceService::copyCurrentKeyboardInputSource()
{
    return find(m_current);
}

KTInputSourceRef KTFakeInputSourceService::copyCurrentASCIICapableKeyboardInputSource()
{
    if (KTInputSourceRef s = find(m_current); s && s->property(KTInputSourcePropertyIsASCIICapable).toBool())
        return s;
    // Reached when the current source is not ASCII-capable or not found. Unlike the search below,
    // this does not ask whether the source is enabled.
    if (KTInputSourceRef s = find(m_lastASCII))
        return s;
    for (const KTInputSourceRef &s : m_sources)
        if (s->property(KTInputSourcePropertyIsASCIICapable).toBool() && s->property(KTInputSourcePropertyIsEnabled).toBool())
            return s;
    return nullptr;
}

KTInputSourceRef KTFakeInputSourceService::copyInputSourceForLanguage(const QString &language)
{
    // Languages match as whole strings: "ja" does not find a source listing only "ja-JP".
    for (const KTInputSourceRef &s : m_sources)
        if (s->property(KTInputSourcePropertyLanguages).toStringList().contains(language) &&
            s->property(KTInputSourcePropertyIsEnabled).toBool())
            return s;
    return nullptr;
}

bool KTFakeInputSourceService::selectInputSource(const KTInputSourceRef &source)
{
    // A refused selection leaves both the current source and the recorded selections unchanged.
    if (!source || !find(source->identifier) || !source->property(KTInputSourcePropertyIsSelectCapable).toBool())
        return false;
    // Recorded here and not in setCurrent(), so a test's own setup does not appear among the
    // selections.
    m_selections.append(source->identifier);
    setCurrent(source->identifier);
    return true;
}

QVariant KTFakeInputSourceService::inputSourceProperty(const KTInputSourceRef &source, const QString &key)
{
    return source ? source->property(key) : QVariant();
}

QList<KTInputSourceRef> KTFakeInputSourceService::createInputSourceList(const QVariantMap &filter,
                                                                        bool includeAllInstalled)
{
    return matchingSources(m_sources, filter, includeAllInstalled);
}
