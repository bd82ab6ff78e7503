// Keyboard input sources of the desktop's input method framework, behind an
// interface the input-source switching uses (and tests replace with a fake).
//
// An input source is held by a shared reference: holding one keeps it,
// dropping the last reference releases it.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// Property keys of an input source.
inline constexpr const char *KTInputSourcePropertyID = "InputSourceID";
inline constexpr const char *KTInputSourcePropertyBundleID = "BundleID";
inline constexpr const char *KTInputSourcePropertyInputMode = "InputModeID";
inline constexpr const char *KTInputSourcePropertyIsSelectCapable = "IsSelectCapable";
inline constexpr const char *KTInputSourcePropertyIsEnabled = "IsEnabled";
inline constexpr const char *KTInputSourcePropertyIsASCIICapable = "IsASCIICapable";
inline constexpr const char *KTInputSourcePropertyLanguages = "Languages";

// One input source: its identifier and properties (the keys above).
struct KTInputSource {
    QString identifier;
    QVariantMap properties;

    QVariant property(const QString &key) const { return properties.value(key); }
};
using KTInputSourceRef = std::shared_ptr<const KTInputSource>;

// The framework's services. Each is optional: an implementation that lacks one
// says so through provides(), and the callers then skip it.
class KTInputSourceService {
public:
    enum Service {
        CurrentKeyboardInputSource,
        CurrentASCIICapableKeyboardInputSource,
        InputSourceForLanguage,
        SelectInputSource,
        GetInputSourceProperty,
        CreateInputSourceList,
    };

    virtual ~KTInputSourceService() = default;
    virtual bool provides(Service service) const = 0;

    virtual KTInputSourceRef copyCurrentKeyboardInputSource() = 0;
    virtual KTInputSourceRef copyCurrentASCIICapableKeyboardInputSource() = 0;
    // The source for a canonical language identifier ("ja").
    virtual KTInputSourceRef copyInputSourceForLanguage(const QString &language) = 0;
    // Makes the source the current one; false when that failed.
    virtual bool selectInputSource(const KTInputSourceRef &source) = 0;
    virtual QVariant inputSourceProperty(const KTInputSourceRef &source, const QString &key) = 0;
    // The sources whose properties equal every entry of the filter; only the
    // enabled ones unless includeAllInstalled.
    virtual QList<KTInputSourceRef> createInputSourceList(const QVariantMap &filter, bool includeAllInstalled) = 0;

    // The rule of createInputSourceList over a list of known sources, for the
    // services to share.
    static QList<KTInputSourceRef> matchingSources(const QList<KTInputSourceRef> &sources, const QVariantMap &filter,
                                                   bool includeAllInstalled);

    // The service the application uses: the desktop's input method framework
    // where it can be reached, else one that provides nothing.
    static std::shared_ptr<KTInputSourceService> systemService();
};

// A service with no input method framework behind it: provides nothing, so
// switching does nothing. Used where no framework can be reached.
class KTNullInputSourceService : public KTInputSourceService {
public:
    bool provides(Service) const override { return false; }
    KTInputSourceRef copyCurrentKeyboardInputSource() override { return nullptr; }
    KTInputSourceRef copyCurrentASCIICapableKeyboardInputSource() override { return nullptr; }
    KTInputSourceRef copyInputSourceForLanguage(const QString &) override { return nullptr; }
    bool selectInputSource(const KTInputSourceRef &) override { return false; }
    QVariant inputSourceProperty(const KTInputSourceRef &, const QString &) override { return {}; }
    QList<KTInputSourceRef> createInputSourceList(const QVariantMap &, bool) override { return {}; }
};
