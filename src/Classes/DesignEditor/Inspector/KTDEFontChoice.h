// What the family and face pop-ups of the inspectors hand an item when the
// user picks from them: the family is recorded as recently used and the face
// pop-up lists its faces; the font name written is the chosen face's, or the
// family's own name when the pop-up offers no face.
#pragma once
#include <QString>

class FontPopUpButton;
class FontStylePopUpButton;

namespace KTDEFontChoice {
// The family of the family pop-up's selected (localised) title.
QString familyOfSelectedTitle(const FontPopUpButton *family);
// After a family was picked.
QString fontNameForChosenFamily(const FontPopUpButton *family, FontStylePopUpButton *face);
// After a face was picked.
QString fontNameForChosenFace(const FontPopUpButton *family, const FontStylePopUpButton *face);
} // namespace KTDEFontChoice
