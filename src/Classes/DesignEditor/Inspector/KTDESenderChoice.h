// Which stored sender a sender item prints, chosen in an inspector's sender
// pop-up: every stored sender is listed (tagged with its index in
// "KTSenders") and every listed sender can be chosen; a "several senders"
// entry (-999) appears when the selected contacts of the bound address book
// use different senders. Entries are chosen and selected by their tag,
// never by their position in the pop-up.
#pragma once
#include <QtGlobal>

#include <functional>
#include <memory>

class KTCMContactXMLItemList;
class KTDEDocument;
class KTDESenderProtocol;
class QComboBox;
class QObject;
class QPushButton;
class QWidget;
namespace vp {
class UndoManager;
}

namespace KTDESenderChoice {

constexpr qint64 kMultipleSenders = -999;

// The number of senders stored in the settings.
qint64 storedSenderCount();
// True for a tag that names a stored sender.
bool isChoosableSender(qint64 tag);
// Fills the pop-up and selects the sender that stands for the selected
// contacts, else the item's own (itemSenderID).
void fillSenderPopup(QComboBox *popup, const KTCMContactXMLItemList *contacts, qint64 itemSenderID);
// The sender the pop-up shows for the contacts, else the item's.
qint64 senderFromSelection(const KTCMContactXMLItemList *contacts, qint64 itemSenderID);
// Chooses the sender as one "Set Sender" step that refreshes the owner when
// undone: selected contacts with senders of their own take it; the item and
// every sender item of the document take it when no contact is selected or
// some selected contact uses the design's sender. A tag that names no
// stored sender changes nothing; answers whether anything was done.
bool chooseSender(qint64 tag, KTDESenderProtocol *item, KTDEDocument *document, KTCMContactXMLItemList *contacts,
                  vp::UndoManager *undoManager, QObject *owner, const std::function<void()> &refresh);

// A row with the sender pop-up ("senderPopUpButton") and the button that
// opens the sender settings ("senderEditButton") on the sender chosen in
// the pop-up.
QWidget *newSenderRow(QWidget *parent, QComboBox **popup, QPushButton **editButton);
// Opens the settings window at its senders, showing the stored sender of
// that index (the command "editSenderSetting:" with the index as its
// action's data); an index that names no stored sender (the several-senders
// entry, no entry) leaves the window on the sender it shows.
void editSenders(qint64 senderIndex = -1);

} // namespace KTDESenderChoice
