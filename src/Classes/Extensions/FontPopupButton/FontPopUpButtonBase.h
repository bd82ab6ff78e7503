// The base of the font pop-ups: a pop-up whose menu draws every item in its
// own font while the closed button shows the plain title in its own font.
// The size at which a title fills the 20-point item height is measured once
// per font and machine and kept in two property-list files of the user's
// contents folder (family items and face items).
#pragma once

#include "Platform/Graphics/Font.h"

#include <QComboBox>
#include <QFont>
#include <QVariantMap>

#include <optional>

// One menu item: its title, the font it stands for (a PostScript name, the
// font at 12 points) and the font its title is drawn in. A value: copies
// share nothing.
struct FontMenuItem {
    QString title;
    QString fontName;
    QFont displayFont;
    bool isSeparator = false;
};

class FontPopUpButtonBase : public QComboBox {
    Q_OBJECT
public:
    explicit FontPopUpButtonBase(QWidget *parent = nullptr);

    // The font of an item (at 12 points); none for separators and items without one.
    std::optional<vp::Font> fontAtIndex(int index) const;
    QString fontNameAtIndex(int index) const;
    // True while the menu is open.
    bool isMenuOpen() const { return m_menuOpen; }

    // The size files: the root dictionary (keyed by the title height, "20").
    static QVariantMap readFontMenuItemInfo();
    static QVariantMap readFontStyleMenuItemInfo();
    static bool writeFontMenuItemInfoPlist(const QVariantMap &root);
    static bool writeFontStyleMenuItemInfoPlist(const QVariantMap &root);
    // The item of a font: from its stored size when the "20" dictionary has
    // one, else measured (and *isFoundNewFont set, the size stored in sizes).
    static FontMenuItem createFontMenuItem(const QString &title, const QString &fontName, QVariantMap &sizes,
                                           bool *isFoundNewFont);
    // The height every item gets while the menu is open.
    static constexpr int adjustMenuItemHeight = 25;

    void showPopup() override;
    void hidePopup() override;
    // Wide enough for the longest title, up to kMaximumTitleWidth.
    QSize sizeHint() const override;
    static constexpr int kMaximumTitleWidth = 220;
    // The title the closed button shows: the selected title, shortened when
    // it does not fit so that it still reads apart from the others.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Prepares the items before the menu opens: items without a drawn title
    // get one (measured when new, then stored), every item the open height.
    void willOpenMenu(bool isFontPopUpList);
    virtual bool isFontPopUpList() const = 0;
    void didCloseMenu();

    void addMenuItem(const FontMenuItem &item);
    void insertMenuItem(int index, const FontMenuItem &item);
    FontMenuItem menuItemAt(int index) const;
    QList<FontMenuItem> menuItems() const;
    // Finds the first item with that title (separators skipped); -1 when none.
    int indexOfTitle(const QString &title) const;

    static QVariantMap sizesOf(const QVariantMap &root);
    static QVariantMap withSizes(QVariantMap root, const QVariantMap &sizes);

private:
    QStringList titles() const;
    // The widest item drawn in its own font, for the open menu.
    int widestMenuItemWidth() const;

    // Room of an open menu's item beside its title (check mark, margins).
    static constexpr int kMenuItemChrome = 32;
    struct Shown {
        QString title;
        int width = -1;
        int count = -1;
        QString text;
    };
    mutable Shown m_shown;
    bool m_menuOpen = false;
};
