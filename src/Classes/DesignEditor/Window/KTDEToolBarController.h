// The design window's toolbar: items by their identifiers, pull-down menus
// whose entries are told apart by tag (text and address items, shapes,
// masks, alignment, stacking order, view options, print), and the buttons
// for flips, groups and the QR code. Every entry acts on the window's
// canvas or the window; entries whose item kind this build does not have
// yet are disabled.
#pragma once
#include <QObject>
#include <QString>

class KTDEDesignWindowController;
class QAction;
class QMenu;
class QToolBar;

class KTDEToolBarController : public QObject {
    Q_OBJECT
public:
    KTDEToolBarController(KTDEDesignWindowController *window, QToolBar *toolbar);

    // The item classes behind the tags of the text and shape pull-downs.
    static QString textItemClassForTag(int tag);
    static QString shapeClassForTag(int tag);
    // The action of an identifier, or none.
    QAction *actionForIdentifier(const QString &identifier) const;
    // Enables or disables every item (hand-pen mode, browsing versions, a
    // running sharing service); while disabled the toolbar cannot be customised.
    void setDisabled(bool disabled);
    bool disabled() const { return m_disabled; }
    // Runs the toolbar's customisation palette.
    bool customize();
    // Whether an item can be used now: not while disabled, while another
    // window runs modally or (but for the view items) in hand-pen mode; items
    // that act on the selection ask the canvas. validateToolbarItems applies
    // the answers (on selection and mode changes).
    bool validateToolbarItem(const QAction *item) const;
    void validateToolbarItems();

    void selectTextMenu(int tag);
    void selectShapeMenu(int tag);
    void selectMaskMenu(int tag);
    void selectAlignMenu(int tag);
    void selectAlignPageMenu(int tag);
    void selectBringItemMenu(int tag);
    void selectViewOpMenu(int tag);
    void selectPrintToolbarMenu(int tag);

private:
    QAction *addButton(const char *identifier, const char *tooltipKey, const char *titleKey,
                       std::function<void()> action);
    QMenu *addPullDown(const char *identifier, const char *tooltipKey, const char *titleKey,
                       const QList<QPair<int, QString>> &entries, std::function<void(int)> choose);
    void performOnCanvas(const QString &action, int tag = 0);
    void setupSharingMenu(QMenu *menu);

    KTDEDesignWindowController *m_window;
    QToolBar *m_toolbar;
    bool m_disabled = false;
};
