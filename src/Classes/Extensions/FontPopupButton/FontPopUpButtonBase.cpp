/*
 * Ties each menu item to the font its title is drawn in and paints the closed button from the
 * plain title. Items enter through insertMenuItem, which stores the font name, the drawing font
 * and a measured mark as item data; menuItemAt reads them back. showPopup calls willOpenMenu
 * before the list appears, so items still lacking the mark are measured then, and hidePopup calls
 * didCloseMenu afterwards. Measured sizes travel as one root dictionary: read from a file, opened
 * with sizesOf, filled by createFontMenuItem, put back with withSizes and written when something
 * new was measured.
 */
#include "Classes/Extensions/FontPopupButton/FontPopUpButtonBase.h"

#include "Classes/Extensions/FontPopupButton/FontTitleElision.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "KTCommon/KTMenuUtil.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// Qt::UserRole itself is taken by the user data that insertItem stores, so the roles used here
// start one above it.
constexpr int FontNameRole = Qt::UserRole + 1;
constexpr int MeasuredRole = Qt::UserRole + 2;
// The same number as titleHeight, as a dictionary key. The two must change together, or sizes
// measured for one height would be read back for another.
const QString heightKey = QStringLiteral("20");
constexpr int titleHeight = 20;

QVariantMap readSizeFile(const QString &key, const char *failure)
{
    return KTContentsPathManager::sharedContentsPathManager()->readDictionaryForKey(key, QString::fromLatin1(failure));
}

bool writeSizeFile(const QString &key, const QVariantMap &root)
{
    return KTContentsPathManager::sharedContentsPathManager()->writeDictionaryForKey(key, root);
}

// Gives a usable font for every name: the database's face first, then a lookup by name, and at
// last the application's default font at the wanted size.
QFont qtFontOf(const QString &postScriptName, double size)
{
    if (std::optional<vp::FontFace> face = vp::FontDatabase::faceWithPostScriptName(postScriptName))
        return vp::Font::fromFace(*face, size).toQFont();
    if (std::optional<vp::Font> font = vp::Font::withName(postScriptName, size))
        return font->toQFont();
    QFont f;
    f.setPointSizeF(size);
    return f;
}

} // namespace

FontPopUpButtonBase::FontPopUpButtonBase(QWidget *parent) : QComboBox(parent)
{
    // With this policy the base hint follows the 12 characters set below and not the contents;
    // sizeHint() widens it from the titles.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // The wanted width follows the longest title.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model(), signal, this, [this] { updateGeometry(); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
}

QVariantMap FontPopUpButtonBase::readFontMenuItemInfo()
{
    return readSizeFile(QStringLiteral("defFontMenuItemInfo"), " Failed Copy Font Menu Item Info Plist");
}

QVariantMap FontPopUpButtonBase::readFontStyleMenuItemInfo()
{
    return readSizeFile(QStringLiteral("defFontStyleMenuItemInfo"), " Failed Copy Font Style Menu Item Info Plist");
}

bool FontPopUpButtonBase::writeFontMenuItemInfoPlist(const QVariantMap &root)
{
    return writeSizeFile(QStringLiteral("defFontMenuItemInfo"), root);
}

bool FontPopUpButtonBase::writeFontStyleMenuItemInfoPlist(const QVariantMap &root)
{
    return writeSizeFile(QStringLiteral("defFontStyleMenuItemInfo"), root);
}

// A root without the key gives an empty map, so on a first run every font counts as new.
QVariantMap FontPopUpButtonBase::sizesOf(const QVariantMap &root)
{
    return root.value(heightKey).toMap();
}

// The root is a copy in which just this one entry is replaced; entries under other keys survive
// the next write.
QVariantMap FontPopUpButtonBase::withSizes(QVariantMap root, const QVariantMap &sizes)
{
    root.insert(heightKey, sizes);
    return root;
}

FontMenuItem FontPopUpButtonBase::createFontMenuItem(const QString &title, const QString &fontName, QVariantMap &sizes,
                                                     bool *isFoundNewFont)
{
    // Sizes are looked up by font name alone; the title plays no part in the key. A missing, zero
    // or negative size falls through to measuring.
    const QVariantMap stored = sizes.value(fontName).toMap();
    const QVariant storedSize = stored.value(QStringLiteral("DisplayFontSize"));
    if (storedSize.isValid() && storedSize.toDouble() > 0) {
        QString display = stored.value(QStringLiteral("DisplayFontName")).toString();
        if (display.isEmpty())
            display = fontName;
        return FontMenuItem{title, fontName, qtFontOf(display, storedSize.toDouble()), false};
    }
    // The flag is raised here but never lowered, so a caller can pass the same one through a whole
    // loop and write the file once at the end.
    if (isFoundNewFont)
        *isFoundNewFont = true;
    // Measuring lays the title out again and again: done once, then stored.
    const QFont base = qtFontOf(fontName, 12);
    const double size = float(KTMenuUtil::fontSizeWithAttributedStrFixHeight(title, base, titleHeight));
    sizes.insert(fontName, QVariantMap{{QStringLiteral("DisplayFontName"), fontName},
                                       {QStringLiteral("DisplayFontSize"), size}});
    QFont display = base;
    display.setPointSizeF(size);
    return FontMenuItem{title, fontName, display, false};
}

void FontPopUpButtonBase::addMenuItem(const FontMenuItem &item)
{
    insertMenuItem(count(), item);
}

// The index must lie between 0 and count(): insertItem clamps a larger one, but the setItemData
// calls after it would then miss the new row.
void FontPopUpButtonBase::insertMenuItem(int index, const FontMenuItem &item)
{
    if (item.isSeparator) {
        insertSeparator(index);
        return;
    }
    insertItem(index, item.title, item.fontName);
    setItemData(index, item.fontName, FontNameRole);
    setItemData(index, item.displayFont, Qt::FontRole);
    // Marks the title font as final, so that willOpenMenu does not measure the item again.
    setItemData(index, true, MeasuredRole);
}

FontMenuItem FontPopUpButtonBase::menuItemAt(int index) const
{
    FontMenuItem item;
    // insertSeparator leaves this description on its row; it is the one sign that tells a
    // separator from an item with an empty title.
    if (itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
        item.isSeparator = true;
        return item;
    }
    item.title = itemText(index);
    item.fontName = itemData(index, FontNameRole).toString();
    item.displayFont = itemData(index, Qt::FontRole).value<QFont>();
    return item;
}

QList<FontMenuItem> FontPopUpButtonBase::menuItems() const
{
    QList<FontMenuItem> out;
    for (int i = 0; i < count(); ++i)
        out.append(menuItemAt(i));
    return out;
}

int FontPopUpButtonBase::indexOfTitle(const QString &title) const
{
    for (int i = 0; i < count(); ++i)
        if (!menuItemAt(i).isSeparator && itemText(i) == title)
            return i;
    return -1;
}

std::optional<vp::Font> FontPopUpButtonBase::fontAtIndex(int index) const
{
    const QString name = fontNameAtIndex(index);
    if (name.isEmpty())
        return std::nullopt;
    if (std::optional<vp::FontFace> face = vp::FontDatabase::faceWithPostScriptName(name))
        return vp::Font::fromFace(*face, 12);
    return std::nullopt;
}

QString FontPopUpButtonBase::fontNameAtIndex(int index) const
{
    // Also catches -1, the current index when nothing is selected.
    if (index < 0 || index >= count())
        return {};
    return itemData(index, FontNameRole).toString();
}

void FontPopUpButtonBase::willOpenMenu(bool fontList)
{
    // The flag picks the file for both the read here and the write at the end; mixing them would
    // put family sizes into the face file.
    QVariantMap root = fontList ? readFontMenuItemInfo() : readFontStyleMenuItemInfo();
    QVariantMap sizes = sizesOf(root);
    bool found = false;
    auto *items = qobject_cast<QStandardItemModel *>(model());
    for (int i = 0; i < count(); ++i) {
        const FontMenuItem item = menuItemAt(i);
        if (item.isSeparator)
            continue;
        if (!item.title.isEmpty() && !itemData(i, MeasuredRole).toBool() && !item.fontName.isEmpty()) {
            const FontMenuItem drawn = createFontMenuItem(item.title, item.fontName, sizes, &found);
            setItemData(i, drawn.displayFont, Qt::FontRole);
            setItemData(i, true, MeasuredRole);
        }
        // The hint sets a height and no width; showPopup works out the width of the list itself.
        if (items)
            setItemData(i, QSize(0, adjustMenuItemHeight), Qt::SizeHintRole);
    }
    if (found)
        fontList ? writeFontMenuItemInfoPlist(withSizes(root, sizes)) : writeFontStyleMenuItemInfoPlist(withSizes(root, sizes));
}

void FontPopUpButtonBase::didCloseMenu()
{
    // An invalid value removes the hint, so the open height lasts no longer than the menu.
    for (int i = 0; i < count(); ++i)
        if (!menuItemAt(i).isSeparator)
            setItemData(i, QVariant(), Qt::SizeHintRole);
}

void FontPopUpButtonBase::showPopup()
{
    // Must come before the width is computed: widestMenuItemWidth reads the title fonts that this
    // call may still be setting.
    willOpenMenu(isFontPopUpList());
    m_menuOpen = true;
    // The open menu shows every title whole, as far as the screen allows: a
    // menu as narrow as the button would cut the titles alike.
    const int chrome = view()->verticalScrollBar()->sizeHint().width() + 2 * view()->frameWidth()
                       + 2 * style()->pixelMetric(QStyle::PM_MenuHMargin) + kMenuItemChrome;
    // With a widest title of 300 and a chrome of 50 the list asks for 350 pixels; on a screen 320
    // wide it gets 320.
    int wanted = widestMenuItemWidth() + chrome;
    if (const QScreen *s = screen())
        wanted = std::min(wanted, s->availableGeometry().width());
    // Set anew at every opening, so the list also becomes narrower again after long titles have
    // gone.
    view()->setMinimumWidth(std::max(0, wanted));
    QComboBox::showPopup();
}

void FontPopUpButtonBase::hidePopup()
{
    QComboBox::hidePopup();
    m_menuOpen = false;
    didCloseMenu();
}

QStringList FontPopUpButtonBase::titles() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (itemData(i, Qt::AccessibleDescriptionRole).toString() != QLatin1String("separator"))
            out << itemText(i);
    return out;
}

int FontPopUpButtonBase::widestMenuItemWidth() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            continue;
        const QVariant drawn = itemData(i, Qt::FontRole);
        // Items without a font of their own are measured in the widget's font.
        const QFontMetrics metrics(drawn.isValid() ? drawn.value<QFont>() : font());
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    }
    return widest;
}

QSize FontPopUpButtonBase::sizeHint() const
{
    QSize hint = QComboBox::sizeHint();
    int widest = 0;
    const QFontMetrics metrics = fontMetrics();
    for (const QString &t : titles())
        widest = std::max(widest, metrics.horizontalAdvance(t));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The limit applies to the title alone, before the style adds its frame and arrow: a title of
    // 300 counts as 220, one of 90 stays 90. The final hint is never narrower than the one from
    // QComboBox.
    const QSize needed = style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                   QSize(std::min(widest, kMaximumTitleWidth), hint.height()), this);
    hint.setWidth(std::max(hint.width(), needed.width()));
    return hint;
}

QString FontPopUpButtonBase::shownTitle() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn one pixel in from either side of the field.
    const int width = field.width() - 2;
    const QString title = currentText();
    // Finding a cut compares many lengths with all titles, so the result is kept between paints.
    // The first call always computes, since count() is never the initial -1.
    if (title != m_shown.title || width != m_shown.width || count() != m_shown.count)
        m_shown = {title, width, count(), FontTitleElision::distinguishableTitle(title, titles(), fontMetrics(), width)};
    return m_shown.text;
}

void FontPopUpButtonBase::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Just the style option gets the shortened title; currentText() keeps the whole one. The label
    // is drawn after the control, which would otherwise cover it.
    option.currentText = shownTitle();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
