// The face pop-up: the faces of one family, Regular first, then Italic, then
// the others from the lightest, each title drawn in its own face (faces that
// cannot draw their own titles use a plain user-interface font).
#pragma once

#include "Classes/Extensions/FontPopupButton/FontPopUpButtonBase.h"

class FontStylePopUpButton : public FontPopUpButtonBase {
    Q_OBJECT
public:
    explicit FontStylePopUpButton(QWidget *parent = nullptr);
    ~FontStylePopUpButton() override;

    QString fontFamilyName() const { return m_fontFamilyName; }
    // Lists the faces of the family; nothing when it is the current one.
    void setFontFamilyName(const QString &family);
    void updatePopUpMenuFromFamilyName(const QString &family);
    // Lists the faces of that font's family and selects the font's face.
    void updatePopUpMenuFromFontName(const QString &fontName);
    void selectItemFromFont(const vp::Font &font);
    // Enabled unless the menu is empty or its first title is empty.
    void updateEnable();

    std::optional<vp::Font> selectedFont() const;
    // PostScript and display name of the chosen face; "" when none.
    QString selectedFontName() const;
    QString selectedDisplayFontName() const;

    static QStringList menuTitleFixFonts();
    static bool isFixFontsMenuTitleWithFontName(const QString &fontName);
    // The item of a face that cannot draw its own title: drawn in the plain
    // menu font at its stored (or measured, not stored) size.
    static FontMenuItem fixFontMenuItem(const QString &title, const QString &fontName, const QVariantMap &sizes);
    // Regular, Italic, then by weight (lightest first), then by name.
    static QList<vp::FontFace> sortedAvaliableMembers(QList<vp::FontFace> faces);

protected:
    bool isFontPopUpList() const override { return false; }

private:
    QString m_fontFamilyName;
};
