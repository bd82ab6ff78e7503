// The stored kinds of the automatic recipient and sender items: the
// recipient postal code ("ReceiverPostCodeItem"), the sender postal code
// ("SenderPostCodeItem") and the recipient address ("ReceiverAddressItem").
// Only layout options are stored; the contact and sender data they print
// are fetched when they lay themselves out.
#pragma once

namespace KTDEStoredAutoItems {
// Adds the kinds to the stored-kind table (done once, on first use of the table).
void registerKinds();
}
