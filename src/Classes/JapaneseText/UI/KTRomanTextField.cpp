// Roman-input text field.
#include "Classes/JapaneseText/UI/KTRomanTextField.h"

#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "Classes/JapaneseText/KTTextInputUtil.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QTimer>

namespace {
// Switches the keyboard source on focus changes while the AutoIME setting is on. The setting is
// read anew at each focus event, and focus-in stores the current source before the timer starts,
// so that focus-out has one to restore. The delay is a single value shared by the fields.
int g_switchDelay = 100;
}

KTRomanTextField::KTRomanTextField(QWidget *parent) : QLineEdit(parent)
{
    KTTextInputUtil::installMarkedTextTracker();
}

bool KTRomanTextField::isAutoControlIME() const
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    const QVariant value = input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoIME"));
    return value.isValid() && value.toBool();
}

int KTRomanTextField::switchDelay()
{
    return g_switchDelay;
}

void KTRomanTextField::setSwitchDelay(int milliseconds)
{
    // Negative values become 0, which still runs the switch from the event loop and not inside the
    // focus event.
    g_switchDelay = qMax(0, milliseconds);
}

void KTRomanTextField::changeKeyScriptToRoman()
{
    KTKeyScriptChanger::changeKeyScriptToRoman();
}

void KTRomanTextField::restoreKeyScript()
{
    KTKeyScriptChanger::restoreKeyScript();
}

void KTRomanTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!isAutoControlIME())
        return;
    KTKeyScriptChanger::storeCurrentKeyScript();
    // With the field as context, a pending switch is dropped when the field is destroyed first.
    QTimer::singleShot(g_switchDelay, this, &KTRomanTextField::changeKeyScriptToRoman);
}

void KTRomanTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isAutoControlIME())
        return;
    // Not tied to the field: the source is restored even when the field goes
    // away in the meantime.
    QTimer::singleShot(g_switchDelay, [] { KTKeyScriptChanger::restoreKeyScript(); });
}
