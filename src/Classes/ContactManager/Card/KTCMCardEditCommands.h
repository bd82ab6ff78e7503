// The card's commands while it has the focus: the middle-name row, moving
// the focused item row up or down, and the edit commands (cut, copy, paste,
// delete), which the focused field or the contact picture performs and
// which never reach the contact list meanwhile, and undo and redo of the
// typing in the focused field while it has any (then the book's steps).
#pragma once

#include "Platform/UI/Commands.h"

class KTCMCardPanelController;

class QLineEdit;

class KTCMCardEditCommands : public vp::CommandTarget {
public:
    // Registers the commands as the card's command target.
    explicit KTCMCardEditCommands(KTCMCardPanelController &card);

    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

    bool isResponderTextField() const;
    void performEditCommand(const QString &command);

private:
    // The focused field of the card when it can undo (or redo) its own typing.
    QLineEdit *fieldTypingStep(const QString &command) const;

    KTCMCardPanelController &m_card;
    vp::CommandHandlers m_commands;
};
