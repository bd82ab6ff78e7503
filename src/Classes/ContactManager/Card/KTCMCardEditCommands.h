// The card's commands while it has the focus: the middle-name row, moving
// the focused item row up or down, and the edit commands (cut, copy, paste,
// delete), which the focused field or the contact picture performs and
// which never reach the contact list meanwhile.
#pragma once

#include "Platform/UI/Commands.h"

class KTCMCardPanelController;

class KTCMCardEditCommands {
public:
    // Registers the commands as the card's command target.
    explicit KTCMCardEditCommands(KTCMCardPanelController &card);

    bool isResponderTextField() const;
    void performEditCommand(const QString &command);

private:
    KTCMCardPanelController &m_card;
    vp::CommandHandlers m_commands;
};
