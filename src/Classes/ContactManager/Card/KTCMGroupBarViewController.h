// The group bar under the card's fields: the folder pop-up shows and changes
// the folder of the selected contacts ("選択なし" without a selection,
// "複数の値" when they are in several folders, then every folder and the
// unclassified group); the tag field shows their tags (the union, in group
// order) and adds, renames and removes tags as the user types. When the tags
// do not fit, the additional-tags button opens a popover that holds them all.
//
// The popover of the toolbar's tag button (KTCMEditTagViewController) adds
// typed tags to every contact selected when it opened.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"

#include <QFrame>
#include <QPointer>
#include <QSet>

#include <functional>

class GroupInfItem;
class KTCMGroupBarTokenField;
class QComboBox;
class QLabel;
class QToolButton;

// The additional-tags popover: every tag of the selected contacts in a
// field that wraps; its changes are applied when it closes.
class KTCMGroupBarPopoverViewController : public QFrame {
    Q_OBJECT
public:
    explicit KTCMGroupBarPopoverViewController(QWidget *parent = nullptr);
    KTCMGroupBarTokenField *additionalTagsTokenField() const { return m_field; }
    // Fills the field and shows the popover below the anchor.
    void showPopover(QWidget *anchor, const QStringList &tags, const QStringList &allTags);
    void updateAdditionalTokenField();
    // Names typed as new tags while it was open.
    QSet<QString> userAppendedTokenStrings() const { return m_appended; }

signals:
    // The names listed when it closed.
    void popoverDidClose(const QStringList &listed, const QSet<QString> &appended);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    KTCMGroupBarTokenField *m_field;
    QSet<QString> m_appended;
    bool m_open = false;
};

class KTCMGroupBarViewController : public KTCMAbstractCardPanelViewController {
    Q_OBJECT
public:
    explicit KTCMGroupBarViewController(QWidget *parent = nullptr);

    void initView() override;
    // Unless the tag field is being edited: the folder pop-up and the tags
    // from the model.
    void synchronizeViews() override;

    QComboBox *folderPopUpButton() const { return m_folder; }
    KTCMGroupBarTokenField *tagsTokenField() const { return m_tagsField; }
    QToolButton *additionalTagsButton() const { return m_more; }
    KTCMGroupBarPopoverViewController *popoverViewController() const { return m_popover; }
    // The tags of the selected contacts, by group number.
    QList<GroupInfItem *> tags() const { return m_tags; }

    // The folder pop-up's choice (an item index).
    void selectFolder(int index);
    void showPopover();

    // Asks whether contacts move into the named folder (OK / Cancel).
    static bool notifyUserToAssignToGroupOfName(QWidget *parent, const QString &name);
    // Fills a folder pop-up for contacts; the index of the item that shows them.
    static int prepareFolderPopUpButton(QComboBox *popUp, const QList<ContactXMLItem *> &contacts,
                                        KTCMAddressBook *book);

private:
    void synchronizeFolderPopUp();
    void synchronizeTagsTokenField();
    void addTags(const QStringList &names);
    void removeTagsNamed(const QStringList &names);
    void popoverClosed(const QStringList &listed, const QSet<QString> &appended);
    QStringList allTagNames() const;

    QComboBox *m_folder;
    KTCMGroupBarTokenField *m_tagsField;
    QToolButton *m_more;
    KTCMGroupBarPopoverViewController *m_popover;
    QList<GroupInfItem *> m_tags;
    int m_selectedFolderTitleIndex = 0;
    bool m_isEditingTagsTokenField = false;
    bool m_synchronizing = false;
};

// The toolbar's tag editor: "%d 件の宛名にタグを設定する" and a tag field;
// when it closes, the typed tags go to the contacts selected when it opened
// (it never removes tags). The toolbar's tag button calls showBelow.
class KTCMEditTagViewController : public QFrame {
    Q_OBJECT
public:
    explicit KTCMEditTagViewController(KTCMAddressBook *book, QWidget *parent = nullptr);
    void showBelow(QWidget *anchor);
    void updateViews();
    QLabel *tagNameLabel() const { return m_label; }
    KTCMGroupBarTokenField *tagTokenField() const { return m_field; }
    QList<ContactXMLItem *> selectedContacts() const { return m_contacts; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void registerTags();
    QPointer<QWidget> m_anchor;
    KTCMAddressBook *m_book;
    QLabel *m_label;
    KTCMGroupBarTokenField *m_field;
    QList<ContactXMLItem *> m_contacts;
    bool m_open = false;
};
