// The design window's toolbar: items by their identifiers, pull-down menus
// whose entries are told apart by tag (text and address items, shapes,
// masks, alignment, stacking order, view options, pictures, decoration,
// print), the zoom pop-up, and the buttons for flips, groups, the QR code,
// the boilerplate texts and sharing. Most choices send a usage report, then
// act on the window or its canvas. Entries whose tool this build does not
// have are disabled with the reason as their tooltip.
#pragma once
#include "KTCommon/KTToolbarItemUtil.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class KTDEDesignWindowController;
class KTDEScrollView;
class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QToolBar;

class KTDEToolBarController : public QObject, public KTToolbarItemValidation {
    Q_OBJECT
public:
    KTDEToolBarController(KTDEDesignWindowController *window, QToolBar *toolbar);
    // Adds the design toolbar to the window, sized as the user customised
    // it, with its context menu; the controller is a child of the toolbar.
    static KTDEToolBarController *install(KTDEDesignWindowController *window, QMainWindow *mainWindow);

    // The items a new toolbar shows, in order; the others wait in the
    // customisation palette.
    static QStringList defaultItemIdentifiers();
    // The item classes behind the tags of the text and shape pull-downs.
    static QString textItemClassForTag(int tag);
    static QString shapeClassForTag(int tag);
    // The tool identifiers behind the same tags (0 for none).
    static int textToolForTag(int tag);
    static int shapeToolForTag(int tag);
    // The asset image of a pull-down entry by the item's identifier and the
    // entry's tag (999 the face); empty when the entry keeps its own.
    static QString imageNameForEntry(const QString &identifier, int tag);
    // The tooltip text of an item (empty for identifiers outside the table).
    static QString toolTipForIdentifier(const QString &identifier);
    // The action of an identifier, or none.
    QAction *actionForIdentifier(const QString &identifier) const;
    QComboBox *zoomPopUp() const { return m_zoom; }
    // Enables or disables every item (a running sharing service); while
    // disabled the toolbar cannot be customised.
    void setDisabled(bool disabled);
    bool disabled() const { return m_disabled; }
    // Runs the toolbar's customisation palette.
    bool customize();
    // Whether an item can be used now: not while disabled, while another
    // window runs modally or (but for the view items) in hand-pen mode; items
    // that act on the selection ask the canvas. validateToolbarItems applies
    // the answers (on selection and mode changes).
    bool validateToolbarItem(QAction *item) override;
    bool validateToolbarItem(const QAction *item) const;
    void validateToolbarItems();
    // The same rules for the entries of the pull-downs.
    bool validateMenuItem(const QString &identifier, const QAction *entry) const;
    static bool isEnableToolbarItemInHandPenMode(const QString &identifier);

    void selectTextMenu(int tag);
    void selectShapeMenu(int tag);
    void selectMaskMenu(int tag);
    void selectAlignMenu(int tag);
    void selectAlignPageMenu(int tag);
    void selectBringItemMenu(int tag);
    void selectViewOpMenu(int tag);
    void selectAddPictureMenu(int tag);
    void selectDecorationMenu(int tag);
    void selectPrintToolbarMenu(int tag);
    void selectAddDesignButton();
    void selectStampMenu();

private:
    QAction *addButton(const char *identifier, const char *titleKey, std::function<void()> action);
    QMenu *addPullDown(const char *identifier, const char *titleKey, const QList<QPair<int, QString>> &entries,
                       std::function<void(int)> choose, bool popUpItem = false);
    void addZoomPopUp();
    void updateZoomPopUp();
    void resetZoomPopUpItems();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setupSharingMenu(QMenu *menu);
    void performOnCanvas(const QString &action, int tag = 0);
    // Why an entry cannot run in this build, or empty when it can.
    QString unavailableReason(const QString &identifier, int tag) const;
    // Why an item (tag 0) or an entry of its menu is disabled: what this
    // version lacks, the window's state, or the canvas's rule for the selection.
    QString disabledReason(const QString &identifier, int tag) const;

    KTDEDesignWindowController *m_window;
    QToolBar *m_toolbar;
    QComboBox *m_zoom = nullptr;
    // The scroll view whose size the zoom pop-up follows.
    QPointer<QObject> m_zoomScroll;
    const KTDEScrollView *zoomedScrollView() const;
    bool m_disabled = false;
};
