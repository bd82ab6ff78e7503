// Input-source switching over KTInputSourceService.
#include "Classes/JapaneseText/KTKeyScriptChanger.h"

#include <QLocale>

namespace {

// Keeps one process-wide record of the input source to go back to, and switches the keyboard
// through a replaceable service. storeCurrentKeyScript or changeKeyScriptToRoman fills the record,
// and restoreKeyScript selects its source and empties it. The mark is kept apart from the source
// because "remembered, but there was none" is a valid state. Service functions used for switching
// are tested with provides first, so a missing one ends in a null result or no change. Nothing
// here locks the shared state.
struct State {
    std::shared_ptr<KTInputSourceService> service;
    KTInputSourceRef remembered;
    bool hasRemembered = false;
    QString japaneseInputMode = QStringLiteral("hiragana");
    QString googleBundleID = QStringLiteral("mozc");
};

State &state()
{
    static State s;
    return s;
}

// Fetches the system service on first use, and again after a null one was set. The reference is
// valid only while state() holds that service, so don't keep it across setInputSourceService.
KTInputSourceService &service()
{
    State &s = state();
    if (!s.service)
        s.service = KTInputSourceService::systemService();
    return *s.service;
}

} // namespace

std::shared_ptr<KTInputSourceService> KTKeyScriptChanger::inputSourceService()
{
    // Called for its side effect: it fills state().service, so the pointer returned next is the
    // one the other methods use.
    service();
    return state().service;
}

void KTKeyScriptChanger::setInputSourceService(std::shared_ptr<KTInputSourceService> s)
{
    state().service = std::move(s);
}

void KTKeyScriptChanger::storeCurrentKeyScript()
{
    State &s = state();
    s.remembered = createCurrentInputSource();
    s.hasRemembered = true;
}

void KTKeyScriptChanger::changeKeyScriptToRoman()
{
    KTInputSourceService &svc = service();
    // Leaves before anything is remembered, so a switch that cannot happen leaves no mark behind.
    if (!svc.provides(KTInputSourceService::CurrentASCIICapableKeyboardInputSource))
        return;
    State &s = state();
    // A source already remembered is kept, so calling this twice does not replace the source to go
    // back to.
    if (!s.hasRemembered) {
        s.remembered = createJapaneseInputSource();
        // Fallback by language when no matching input mode was found: the locale name "ja_JP" is
        // cut at the underscore to "ja".
        if (!s.remembered && svc.provides(KTInputSourceService::InputSourceForLanguage))
            s.remembered = svc.copyInputSourceForLanguage(QLocale(QStringLiteral("ja")).name().section(u'_', 0, 0));
        s.hasRemembered = true;
    }
    KTInputSourceRef roman = svc.copyCurrentASCIICapableKeyboardInputSource();
    if (roman && svc.provides(KTInputSourceService::SelectInputSource))
        svc.selectInputSource(roman);
}

void KTKeyScriptChanger::restoreKeyScript()
{
    State &s = state();
    // Without the mark this does nothing, so a second restore in a row has no effect.
    if (!s.hasRemembered)
        return;
    KTInputSourceService &svc = service();
    if (s.remembered && svc.provides(KTInputSourceService::SelectInputSource))
        svc.selectInputSource(s.remembered);
    // Released whether or not it could be selected.
    s.remembered.reset();
    s.hasRemembered = false;
}

KTInputSourceRef KTKeyScriptChanger::createJapaneseInputSource()
{
    KTInputSourceService &svc = service();
    if (!svc.provides(KTInputSourceService::CurrentKeyboardInputSource) ||
        !svc.provides(KTInputSourceService::GetInputSourceProperty) ||
        !svc.provides(KTInputSourceService::CreateInputSourceList))
        return nullptr;
    const KTInputSourceRef current = svc.copyCurrentKeyboardInputSource();
    if (!current)
        return nullptr;
    // The bundle of the current source limits the search to the input method in use; a Japanese
    // mode of another one is not picked.
    const QVariant bundle = svc.inputSourceProperty(current, KTInputSourcePropertyBundleID);
    if (!bundle.isValid())
        return nullptr;
    const QVariantMap filter {
        {KTInputSourcePropertyBundleID, bundle},
        {KTInputSourcePropertyInputMode, state().japaneseInputMode},
        {KTInputSourcePropertyIsSelectCapable, true},
        {KTInputSourcePropertyIsEnabled, true},
    };
    const QList<KTInputSourceRef> list = svc.createInputSourceList(filter, false);
    return list.isEmpty() ? nullptr : list.first();
}

KTInputSourceRef KTKeyScriptChanger::createCurrentInputSource()
{
    KTInputSourceService &svc = service();
    if (!svc.provides(KTInputSourceService::CurrentKeyboardInputSource))
        return nullptr;
    return svc.copyCurrentKeyboardInputSource();
}

QString KTKeyScriptChanger::currentInputSourceBundleID()
{
    KTInputSourceService &svc = service();
    if (!svc.provides(KTInputSourceService::GetInputSourceProperty))
        return {};
    const KTInputSourceRef current = createCurrentInputSource();
    if (!current)
        return {};
    const QVariant v = svc.inputSourceProperty(current, KTInputSourcePropertyBundleID);
    // A property of another type gives a null text instead of being converted.
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

bool KTKeyScriptChanger::isCurrentInputSourceGoogleIME()
{
    const QString id = currentInputSourceBundleID();
    // Qt treats a null and an empty QString as equal, so the null test keeps an absent identifier
    // from matching an empty setting.
    return !id.isNull() && id == state().googleBundleID;
}

bool KTKeyScriptChanger::hasRememberedKeyScript()
{
    return state().hasRemembered;
}

KTInputSourceRef KTKeyScriptChanger::rememberedKeyScript()
{
    return state().remembered;
}

void KTKeyScriptChanger::resetRememberedKeyScript()
{
    state().remembered.reset();
    state().hasRemembered = false;
}

QString KTKeyScriptChanger::japaneseInputModeIdentifier()
{
    return state().japaneseInputMode;
}

void KTKeyScriptChanger::setJapaneseInputModeIdentifier(const QString &identifier)
{
    state().japaneseInputMode = identifier;
}

QString KTKeyScriptChanger::googleIMEBundleIdentifier()
{
    return state().googleBundleID;
}

void KTKeyScriptChanger::setGoogleIMEBundleIdentifier(const QString &identifier)
{
    state().googleBundleID = identifier;
}
