// The opener of the contact-list print preview.
#include "KTCMContactListPrinting.h"

namespace {

KTCMContactListPrinting::Opener &stored()
{
    static KTCMContactListPrinting::Opener opener;
    return opener;
}

KTCMContactListPrinting::DisplayItemsEditor &storedEditor()
{
    static KTCMContactListPrinting::DisplayItemsEditor editor;
    return editor;
}

} // namespace

namespace KTCMContactListPrinting {

void setOpener(Opener opener)
{
    stored() = std::move(opener);
}

const Opener &opener()
{
    return stored();
}

void setDisplayItemsEditor(DisplayItemsEditor editor)
{
    storedEditor() = std::move(editor);
}

const DisplayItemsEditor &displayItemsEditor()
{
    return storedEditor();
}

} // namespace KTCMContactListPrinting
