/*
 * Fills the menu with the faces of one family and keeps the button disabled while there is nothing
 * to choose. setFontFamilyName clears the menu and refills it through
 * updatePopUpMenuFromFamilyName; updatePopUpMenuFromFontName goes the same way and then selects
 * the face of the named font. On a refill, faces are freed of duplicates, sorted and turned into
 * items, and newly measured sizes are written once after the last item.
 */
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"

#include "KTCommon/KTMenuUtil.h"

#include <algorithm>

namespace {

const QString fixTitleFont = QStringLiteral("LucidaGrande");

QFont plainMenuFont(double size)
{
    QFont f;
    if (std::optional<vp::Font> font = vp::Font::withName(fixTitleFont, 12))
        f = font->toQFont();
    f.setPointSizeF(size > 0 ? size : 12);
    return f;
}

// Compares the unlocalized style exactly, so a style such as "Bold Italic" ranks 2 with all the
// others.
int faceRank(const vp::FontFace &face)
{
    if (face.style == QLatin1String("Regular"))
        return 0;
    if (face.style == QLatin1String("Italic"))
        return 1;
    return 2;
}

} // namespace

FontStylePopUpButton::FontStylePopUpButton(QWidget *parent) : FontPopUpButtonBase(parent)
{
    setObjectName(QStringLiteral("FontStylePopUpButton"));
    updateEnable();
}

FontStylePopUpButton::~FontStylePopUpButton()
{
    m_fontFamilyName.clear();
}

void FontStylePopUpButton::setFontFamilyName(const QString &family)
{
    // An empty family equal to the stored one still passes while items remain, so that the menu
    // can be emptied.
    if (family == m_fontFamilyName && !(family.isEmpty() && count() > 0))
        return;
    m_fontFamilyName = family;
    // Clearing and refilling would report passing selections to listeners. The geometry updates
    // still run, because they hang on the model's signals and not on this widget's.
    const QSignalBlocker block(this);
    clear();
    updatePopUpMenuFromFamilyName(family);
}

QStringList FontStylePopUpButton::menuTitleFixFonts()
{
    return {QStringLiteral("HGSuji")};
}

bool FontStylePopUpButton::isFixFontsMenuTitleWithFontName(const QString &fontName)
{
    for (const QString &part : menuTitleFixFonts())
        if (fontName.contains(part))
            return true;
    return false;
}

FontMenuItem FontStylePopUpButton::fixFontMenuItem(const QString &title, const QString &fontName, const QVariantMap &sizes)
{
    // The size is looked up under the plain font's name, not the face's, so all such faces share
    // one entry. Without an entry the size is 0 and is measured.
    const QVariant stored = sizes.value(fixTitleFont).toMap().value(QStringLiteral("DisplayFontSize"));
    double size = stored.toDouble();
    if (size <= 0)
        size = KTMenuUtil::fontSizeWithAttributedStrFixHeight(title, plainMenuFont(12), 20);
    return FontMenuItem{title, fontName, plainMenuFont(size), false};
}

QList<vp::FontFace> FontStylePopUpButton::sortedAvaliableMembers(QList<vp::FontFace> faces)
{
    std::stable_sort(faces.begin(), faces.end(), [](const vp::FontFace &a, const vp::FontFace &b) {
        const int ra = faceRank(a), rb = faceRank(b);
        if (ra != rb)
            return ra < rb;
        // Two Regular or two Italic faces count as equal, and the stable sort leaves them in the
        // order they came. Bold, Italic, Light, Regular becomes Regular, Italic, Light, Bold.
        if (ra < 2)
            return false;
        if (a.weight != b.weight)
            return a.weight < b.weight;
        return a.style.compare(b.style, Qt::CaseInsensitive) < 0;
    });
    return faces;
}

// Appends to whatever the menu holds; setFontFamilyName clears it first.
void FontStylePopUpButton::updatePopUpMenuFromFamilyName(const QString &family)
{
    QList<vp::FontFace> faces = family.isEmpty() ? QList<vp::FontFace>() : vp::FontDatabase::facesOfFamily(family);
    // A family shipped in several files lists a face once.
    QStringList seen;
    QList<vp::FontFace> unique;
    for (const vp::FontFace &face : std::as_const(faces)) {
        if (face.postScriptName.isEmpty() || seen.contains(face.postScriptName))
            continue;
        seen.append(face.postScriptName);
        unique.append(face);
    }
    QVariantMap root = readFontStyleMenuItemInfo();
    QVariantMap sizes = sizesOf(root);
    bool found = false;
    for (const vp::FontFace &face : sortedAvaliableMembers(unique)) {
        const QString title = face.localizedStyle.isEmpty() ? face.style : face.localizedStyle;
        if (isFixFontsMenuTitleWithFontName(face.postScriptName))
            addMenuItem(fixFontMenuItem(title, face.postScriptName, sizes));
        else
            addMenuItem(createFontMenuItem(title, face.postScriptName, sizes, &found));
    }
    if (found)
        writeFontStyleMenuItemInfoPlist(withSizes(root, sizes));
    updateEnable();
}

void FontStylePopUpButton::updatePopUpMenuFromFontName(const QString &fontName)
{
    const std::optional<vp::Font> font = vp::Font::withName(fontName, 12);
    if (!font || !font->isValid()) {
        setFontFamilyName(QString());
        return;
    }
    // When the family is already listed this returns at once and only the selection moves.
    setFontFamilyName(font->face().family);
    selectItemFromFont(*font);
}

// A font that is not in the menu leaves the selection as it was.
void FontStylePopUpButton::selectItemFromFont(const vp::Font &font)
{
    for (int i = 0; i < count(); ++i) {
        if (fontNameAtIndex(i) == font.face().postScriptName) {
            setCurrentIndex(i);
            break;
        }
    }
    updateEnable();
}

void FontStylePopUpButton::updateEnable()
{
    setEnabled(count() > 0 && !itemText(0).isEmpty());
}

std::optional<vp::Font> FontStylePopUpButton::selectedFont() const
{
    if (count() == 0)
        return std::nullopt;
    // With no selection the index is -1, for which fontAtIndex gives no font.
    return fontAtIndex(currentIndex());
}

QString FontStylePopUpButton::selectedFontName() const
{
    const std::optional<vp::Font> font = selectedFont();
    return font ? font->face().postScriptName : QStringLiteral("");
}

QString FontStylePopUpButton::selectedDisplayFontName() const
{
    const std::optional<vp::Font> font = selectedFont();
    return font ? font->displayName() : QStringLiteral("");
}
