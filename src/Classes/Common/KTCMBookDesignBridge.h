// The open address-book windows as the books that design windows print from:
// each address-book document gets a contact-list source over its book (its
// groups, shown contacts and selection), which tells the design windows when
// its window comes to the front or closes ("changeKTCMWindow").
#pragma once

namespace vp {
class DocumentController;
}

namespace KTCMBookDesignBridge {

// Gives every address-book document the controller opens from now on its source.
void install(vp::DocumentController &controller);

} // namespace KTCMBookDesignBridge
