// A toolbar that sizes its items from a property list of the program's
// resources ("KTDEToolbarParameters.plist" unless another name is set), for
// the regular and the small size and for toolbars with and without labels:
// item widths, the frames of pull-down buttons and segmented controls, the
// images of pull-down entries and of segments. The list, keyed by item
// identifier (the action's object name), is read anew at every adjustment;
// a missing list, key, image or text leaves the item as it was.
//
// Two item kinds go with it: KTToolbarPopupItem, a pull-down button whose
// face image follows the size, and KTButtonToolbarItem, a button that takes
// its enabled state from its target.
#pragma once

#include "KTCommon/KTToolbarItemUtil.h"

#include <QToolBar>
#include <QVariantMap>
#include <QWidgetAction>

class QMenu;
class QToolButton;

class KTDEToolbar : public QToolBar {
    Q_OBJECT
public:
    enum SizeMode { SizeModeDefault = 0, SizeModeRegular = 1, SizeModeSmall = 2 };
    enum DisplayMode { DisplayModeDefault = 0, DisplayModeIconAndLabel = 1, DisplayModeIconOnly = 2,
                       DisplayModeLabelOnly = 3 };

    explicit KTDEToolbar(const QString &identifier, QWidget *parent = nullptr);

    QString identifier() const { return objectName(); }
    QString parameterListFileName() const { return m_parameterListFileName; }
    // Keeps the name and lays every item out again, keeping the visibility.
    void setParameterListFileName(const QString &fileName);
    int sizeMode() const { return m_sizeMode; }
    void setSizeMode(int mode);
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);

    // The minimum and maximum size of an item (its widget's).
    static QSize minimumSizeOfItem(QToolBar *toolbar, QAction *item);

    // Customisation: which items show, in which order, and the size and
    // display modes; kept in the user defaults under "KTDEToolbar
    // Configuration <identifier>" and read back by restoreConfiguration().
    QStringList itemIdentifiers() const;
    QStringList visibleItemIdentifiers() const;
    // Shows these items in this order (unknown ones are ignored) and hides
    // the others, which follow in their former order.
    void setVisibleItemIdentifiers(const QStringList &identifiers);
    bool allowsUserCustomization() const { return m_allowsUserCustomization; }
    void setAllowsUserCustomization(bool allowed) { m_allowsUserCustomization = allowed; }
    // The customisation palette (a dialog); false when refused or cancelled.
    bool runCustomizationPalette();
    void saveConfiguration() const;
    void restoreConfiguration();
    QString configurationKey() const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    QVariantMap parameterList();
    void adjustItems(int sizeMode, int displayMode);
    void applyModes();

    QString m_parameterListFileName;
    bool m_allowsUserCustomization = true;
    int m_sizeMode = SizeModeDefault;
    int m_displayMode = DisplayModeDefault;
};

// A pull-down item: its widget is a tool button with the menu; entry 0 of
// the menu is the face (tag 999).
class KTToolbarPopupItem : public QWidgetAction {
    Q_OBJECT
public:
    explicit KTToolbarPopupItem(QObject *parent = nullptr);
    QToolButton *popUpButton() const;
    int sizeMode() const { return m_sizeMode; }
    // The face image takes the representation of the mode: of a small and a
    // large one the small in small mode; a single one 24 or 32 points.
    void setSizeMode(int mode);
    // The toolbar's delegate answers (the target's validateToolbarItem).
    void setTarget(QObject *target) { m_target = target; }
    void validate();

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    int m_sizeMode = 0;
    QPointer<QObject> m_target;
    QPointer<QToolButton> m_button;
};

// A button item whose enabled state comes from its target.
class KTButtonToolbarItem : public KTValidateToolbarItem {
    Q_OBJECT
public:
    using KTValidateToolbarItem::KTValidateToolbarItem;
};

// An image of the program's assets ("images/NAME.png", with "NAME@2x.png"
// as a second representation when present, else a drawn "images/NAME.svg"
// at 32 and 64 points); a null icon when missing.
QIcon KTDEAssetImage(const QString &name);
