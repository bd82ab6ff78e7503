// The stored kinds of the automatic recipient and sender items: the
// recipient postal code ("ReceiverPostCodeItem"), the sender postal code
// ("SenderPostCodeItem") and the recipient address ("ReceiverAddressItem"),
// and, option by option through the items' key-value access, the recipient
// name ("ReceiverNameItem"), the customer barcode ("CustomerBarCodeItem"),
// the QR code ("QRCodeItem") and the single contact field ("SubitemItem").
// Only layout options are stored; the contact and sender data they print
// are fetched when they lay themselves out.
#pragma once

namespace KTDEStoredAutoItems {
// Adds the kinds to the stored-kind table (done once, on first use of the table).
void registerKinds();
}
