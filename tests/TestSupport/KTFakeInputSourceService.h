// The in-memory input method framework that tests install in place of the
// desktop's.
#pragma once

#include "Classes/JapaneseText/KTInputSource.h"

#include <QStringList>

// An in-memory input method framework for tests: a list of installed
// sources, one of them current; every service can be switched off.
class KTFakeInputSourceService : public KTInputSourceService {
public:
    // Adds an installed source (identifier and properties); answers it.
    KTInputSourceRef addInputSource(const QString &identifier, const QVariantMap &properties);
    void setCurrent(const QString &identifier);
    QString currentIdentifier() const { return m_current; }
    // The identifiers selected, in order.
    QStringList selections() const { return m_selections; }
    void setProvides(Service service, bool on);

    bool provides(Service service) const override;
    KTInputSourceRef copyCurrentKeyboardInputSource() override;
    KTInputSourceRef copyCurrentASCIICapableKeyboardInputSource() override;
    KTInputSourceRef copyInputSourceForLanguage(const QString &language) override;
    bool selectInputSource(const KTInputSourceRef &source) override;
    QVariant inputSourceProperty(const KTInputSourceRef &source, const QString &key) override;
    QList<KTInputSourceRef> createInputSourceList(const QVariantMap &filter, bool includeAllInstalled) override;

private:
    KTInputSourceRef find(const QString &identifier) const;

    QList<KTInputSourceRef> m_sources;
    QString m_current;
    QString m_lastASCII; // the last ASCII-capable source that was current
    QStringList m_selections;
    unsigned m_off = 0;
};
