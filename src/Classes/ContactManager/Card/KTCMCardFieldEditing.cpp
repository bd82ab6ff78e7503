// The card's field editing: the automatic-reading editor and the input
// method of each field.
#include "KTCMCardFieldEditing.h"

// The name editor's header uses its dictionary buttons as complete types.
#include <QAbstractButton>

#include "KTCMAutoRubyTextView.h"
#include "KTCMCardPanelController.h"
#include "KTCMNameInfoViewController.h"
#include "KTCMOfficeNameViewController.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/JapaneseText/KTKeyScriptChanger.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// Reads a nested setting. A missing level gives an empty map or an invalid value, which toBool
// turns into false, so without the setting the keyboard is left alone.
bool autoControlIME()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    return input.value(QStringLiteral("CardWindowSettings")).toMap().value(QStringLiteral("AutoIME")).toBool();
}

} // namespace

KTCMCardFieldEditing::KTCMCardFieldEditing(KTCMCardPanelController &card)
    : m_card(card), m_autoRuby(new KTCMAutoRubyTextView(&card))
{
}

// The search is recursive but sees only the fields that exist at the time of the call. Switching
// off also blocks their signals, because a dying field could otherwise still emit to its connected
// slots.
void KTCMCardFieldEditing::listenToFields(bool on)
{
    for (KTCMTextField *field : m_card.findChildren<KTCMTextField *>()) {
        field->setEditingListener(on ? this : nullptr);
        if (!on)
            field->blockSignals(true);
    }
}

bool KTCMCardFieldEditing::enteredTextEditing(QWidget *field)
{
    // The name fields are edited with the automatic-reading field editor.
    auto *edit = qobject_cast<QLineEdit *>(field);
    // The owner stays null for a field that neither name view claims, and the reading editor is
    // then detached from the field it served before.
    KTCMAutoRubyDelegate *owner = nullptr;
    if (m_card.nameInfoViewController()->needsAutoRubyFieldEditorForControl(field))
        owner = m_card.nameInfoViewController();
    else if (m_card.officeNameViewController()->needsAutoRubyFieldEditorForControl(field))
        owner = m_card.officeNameViewController();
    if (edit && owner && KTCMAutoRubyTextView::needsAutoRubyOnCardByUserDefaults())
        m_autoRuby->setClient(edit, field, owner);
    else
        m_autoRuby->setClient(nullptr, nullptr, nullptr);
    if (autoControlIME()) {
        if (m_card.isTextFieldIsApplyKeyScriptRoman(field)) {
            // Moving from one roman field to another stores nothing, so the script kept for
            // restoreKeyScript is not overwritten by roman.
            if (m_lastEditedTextField && !m_card.isTextFieldIsApplyKeyScriptRoman(m_lastEditedTextField))
                KTKeyScriptChanger::storeCurrentKeyScript();
            // The card is the timer's context object, so a switch still waiting is dropped when
            // the card is destroyed.
            QTimer::singleShot(100, &m_card, [] { KTKeyScriptChanger::changeKeyScriptToRoman(); });
        } else {
            QTimer::singleShot(100, &m_card, [] { KTKeyScriptChanger::restoreKeyScript(); });
        }
    }
    // Set only now, as the test above needs the previous field. While this is not null,
    // KTCMCardDataObserver may limit a refresh to the last update.
    m_lastEditedTextField = field;
    return true;
}

bool KTCMCardFieldEditing::resignTextEditing(QWidget *field)
{
    (void)field;
    m_lastEditedTextField = nullptr;
    return true;
}

void KTCMCardFieldEditing::willSendAction(KTCMTextField *field)
{
    (void)field;
    vp::UndoManager *undo = m_card.currentDoc() ? m_card.currentDoc()->undoManager() : nullptr;
    // Level and serial are kept for didSendAction, which compares them with the state after the
    // action.
    m_levelBeforeAction = undo ? undo->groupingLevel() : 0;
    m_groupBeforeAction = undo ? undo->openGroupSerial() : 0;
}

void KTCMCardFieldEditing::didSendAction(KTCMTextField *field)
{
    vp::UndoManager *undo = m_card.currentDoc() ? m_card.currentDoc()->undoManager() : nullptr;
    if (!undo || undo->isUndoing() || undo->isRedoing() || !undo->isUndoRegistrationEnabled())
        return;
    // The action wrote something when it opened the group of this turn (a
    // group open before holds other steps and keeps its own name).
    const bool opened = undo->groupingLevel() > 0 &&
                        (m_levelBeforeAction == 0 || undo->openGroupSerial() != m_groupBeforeAction);
    // With level 0 before and 1 after, the action opened the group and may name it. With level 1
    // and the same serial before and after, the group is older and is left alone, as is one that
    // already has a name.
    if (!opened || !undo->undoActionName().isEmpty())
        return;
    undo->setActionName(field->undoName().isEmpty() ? QStringLiteral("Typing")
                                                    : QStringLiteral("%1の変更").arg(field->undoName()));
}
