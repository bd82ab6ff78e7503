// One history view of the address-book window's card area (greetings,
// gifts, appointments, invitations, communication log): the outline of the
// selected contacts' history with add and delete buttons, the editing
// commands (copy, cut, paste, delete) on the window's responder chain, the
// stored column layout of its history root, and the sums the window's
// status line shows. The five kinds differ in their data source, columns and
// cells; the greeting view adds the category editor.
//
// Observed while bound: the book's selection, "KTCMHistoryDataDidChanged"
// from the window controller, "KTCMSettingDidChange", and for greetings
// "KTCMHistoryGreetingCategoryChangedNotification" from the book.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Commands.h"

#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class KTCMAbstractHistoryDataSource;
class KTCMAddressBook;
class KTCMHistoryOutlineView;
class QMimeData;
class QPushButton;
namespace vp {
class ManagedObject;
}

class KTCMAbstractHistoryViewController : public QWidget {
    Q_OBJECT
public:
    ~KTCMAbstractHistoryViewController() override;
    // The controller of a view type 1..5; null for any other.
    static std::unique_ptr<KTCMAbstractHistoryViewController> create(int viewType);

    int viewType() const;
    KTCMHistoryOutlineView *outlineView() const { return m_outline; }
    KTCMAbstractHistoryDataSource *dataSource() const { return m_dataSource.get(); }
    QPushButton *addItemButton() const { return m_addButton; }
    QPushButton *deleteItemButton() const { return m_deleteButton; }

    // The window controller whose notifications the view follows (not
    // owned): the sender of its "KTCMDocumentWillClose" and
    // "KTCMHistoryDataDidChanged".
    void setMainWindowController(const void *windowController);
    const void *mainWindowController() const { return m_windowController; }
    // Binds the view to the book's selected contacts (null unbinds).
    void setContactXMLItemsController(KTCMAddressBook *book);
    KTCMAddressBook *book() const { return m_book; }

    void initScroll();
    // Rebuilds the tree and refreshes the view.
    void reload();
    // Refreshes: rows, expanded sections, first entry selected, buttons.
    void updateViews();
    // Stores the column order and widths in the kind's history root.
    void saveViewSettings();

    // Commands (also on the responder chain as "copy:", "cut:", "paste:", "delete:").
    virtual void addItem();
    void deleteItems();
    void copy();
    void cut();
    void paste();
    bool canAddItem() const;
    bool canDelete() const;
    bool canCopy() const;
    bool canPaste() const;

    // The sums shown in the window's status line.
    virtual qint64 sumOfAmount() const { return 0; }
    virtual qint64 sumOfInvitationQuantitiy() const { return 0; }

    // Starts editing the entry's cell of the column (text columns only).
    void editColumn(const QString &identifier, const vp::ManagedObject *entry);
    void deferredEditColumn(const QString &identifier, const vp::ManagedObject *entry);
    // The flat rows (as shown, sections included) to select after deleting
    // the rows `deleted`: empty for none, nullopt when nothing is deleted.
    static std::optional<std::vector<int>> selectedIndexSetAfterDeletion(const std::vector<bool> &isSection,
                                                                       const std::vector<int> &deleted);

signals:
    // The selection of entries changed (the window updates its status line).
    void selectionDidChange();

protected:
    explicit KTCMAbstractHistoryViewController(std::unique_ptr<KTCMAbstractHistoryDataSource> dataSource);
    virtual void addObservers();
    void removeObservers();
    void updateButtons();
    QModelIndexList entriesOfSelection() const;
    void selectEntries(const QList<vp::ManagedObject *> &entries);
    void restoreColumnSetting();
    bool isBlockedBySheet() const;
    // Editing of a cell began: with automatic input switching, roman input
    // for dates and numbers, the remembered input source for texts.
    void enteredEditColumn(const QString &identifier);

    std::unique_ptr<KTCMAbstractHistoryDataSource> m_dataSource;
    KTCMHistoryOutlineView *m_outline = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QWidget *m_bottomBar = nullptr;
    KTCMAddressBook *m_book = nullptr;
    const void *m_windowController = nullptr;
    bool m_settingLoaded = false;
    QString m_lastEditedColumnIdentifier;
    vp::CommandHandlers m_commands;
    std::vector<vp::ScopedObserver> m_observers;
    vp::ScopedObserver m_windowClose;
};

class KTCMHistoryGreetingCategoryViewController;

class KTCMHistoryGreetingViewController : public KTCMAbstractHistoryViewController {
    Q_OBJECT
public:
    KTCMHistoryGreetingViewController();
    ~KTCMHistoryGreetingViewController() override;
    // Greeting entries exist per contact, year and category: nothing to add.
    void addItem() override {}
    QPushButton *historyDisplayItemsButton() const { return m_displayItems; }
    // Opens the category editor under the button.
    void clickHistoryDisplayItems();
    KTCMHistoryGreetingCategoryViewController *categoryController() const { return m_categoryController.get(); }

protected:
    void addObservers() override;

private:
    QPushButton *m_displayItems = nullptr;
    std::unique_ptr<KTCMHistoryGreetingCategoryViewController> m_categoryController;
};

class KTCMHistoryGiftViewController : public KTCMAbstractHistoryViewController {
    Q_OBJECT
public:
    KTCMHistoryGiftViewController();
    qint64 sumOfAmount() const override;
};

class KTCMHistoryAppointmentViewController : public KTCMAbstractHistoryViewController {
    Q_OBJECT
public:
    KTCMHistoryAppointmentViewController();
};

class KTCMHistoryInvitationViewController : public KTCMAbstractHistoryViewController {
    Q_OBJECT
public:
    KTCMHistoryInvitationViewController();
    qint64 sumOfInvitationQuantitiy() const override;
};

class KTCMHistoryCommunicationLogViewController : public KTCMAbstractHistoryViewController {
    Q_OBJECT
public:
    KTCMHistoryCommunicationLogViewController();
};
