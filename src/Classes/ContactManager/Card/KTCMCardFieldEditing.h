// The card's fields while they are edited: the name fields get the
// automatic-reading field editor, the fields that take roman text switch
// the keyboard to roman input (and the one before it back), the field
// last edited is remembered, and what a field's edit writes is named after
// the field in the Edit menu.
#pragma once

#include "KTCMTextField.h"

class KTCMAutoRubyTextView;
class KTCMCardPanelController;
class QWidget;

class KTCMCardFieldEditing : public KTCMTextEditingListener {
public:
    // The automatic-reading field editor is a child of the card.
    explicit KTCMCardFieldEditing(KTCMCardPanelController &card);

    KTCMAutoRubyTextView *autoRubyTextView() const { return m_autoRuby; }
    QWidget *lastEditedTextField() const { return m_lastEditedTextField; }

    bool enteredTextEditing(QWidget *field) override;
    bool resignTextEditing(QWidget *field) override;
    // An edit written by a field's action is one undo step named after the field.
    void willSendAction(KTCMTextField *field) override;
    void didSendAction(KTCMTextField *field) override;
    // Every text field of the card reports here (or to no one while the card goes).
    void listenToFields(bool on);

private:
    KTCMCardPanelController &m_card;
    KTCMAutoRubyTextView *m_autoRuby;
    QWidget *m_lastEditedTextField = nullptr;
    int m_levelBeforeAction = 0;
    quint64 m_groupBeforeAction = 0;
};
