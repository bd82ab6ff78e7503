// Font names picked in the family and face pop-ups.
#include "Classes/DesignEditor/Inspector/KTDEFontChoice.h"

#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTFontUtil.h"

namespace KTDEFontChoice {

QString familyOfSelectedTitle(const FontPopUpButton *family)
{
    // The pop-up shows localised family names, so its title is translated back to the family's own
    // name before anyone stores or compares it.
    return KTFontUtil::familyNameFromLocalizedFamilyName(family->currentText());
}

QString fontNameForChosenFamily(const FontPopUpButton *family, FontStylePopUpButton *face)
{
    const QString name = familyOfSelectedTitle(family);
    KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(name);
    // The face pop-up has to be switched to the new family before its selection is read; otherwise
    // the returned name would be a face of the family chosen before.
    face->setFontFamilyName(name);
    const QString chosen = face->selectedFontName();
    return chosen.isEmpty() ? name : chosen;
}

QString fontNameForChosenFace(const FontPopUpButton *family, const FontStylePopUpButton *face)
{
    const QString chosen = face->selectedFontName();
    return chosen.isEmpty() ? familyOfSelectedTitle(family) : chosen;
}

} // namespace KTDEFontChoice
