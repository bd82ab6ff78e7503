// The card's group bar, its additional-tags popover and the toolbar's tag editor.
#include "KTCMGroupBarViewController.h"

#include "KTCMGroupBarTokenField.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"

#include "Platform/Foundation/Bundle.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The text is compared as well as shown: selectFolder reads it back from the remembered item to
// learn that the contacts are in several folders.
const QString MultipleValue = QStringLiteral("複数の値");
const QString NotSelected = QStringLiteral("選択なし");
constexpr int MinFieldWidth = 183;
constexpr int MinFieldHeight = 21;

// A context that is not null also means that the book is not null, so callers test one pointer and
// may then use both.
vp::ManagedObjectContext *contextOf(KTCMAddressBook *book)
{
    return book ? book->managedObjectContext() : nullptr;
}

// The tags of the contacts, each once, by group number. A big selection is
// not walked membership by membership: each of the book's (few) tags is
// asked for a member among the selected, which the first one answers.
QList<GroupInfItem *> tagsOf(const QList<ContactXMLItem *> &contacts, vp::ManagedObjectContext *moc)
{
    constexpr qsizetype WalkedUpTo = 256;
    QList<GroupInfItem *> tags;
    // 256 contacts are still walked, 257 go by the book's tags. Without a context there is no tag
    // list to ask, so the walk serves any size.
    if (contacts.size() > WalkedUpTo && moc) {
        const QSet<const ContactXMLItem *> selected(contacts.cbegin(), contacts.cend());
        for (GroupInfItem *g : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc)) {
            const QList<GroupAndListItem *> members = g->groupAndListItems();
            if (std::any_of(members.cbegin(), members.cend(),
                            [&](const GroupAndListItem *m) { return selected.contains(m->contactXMLItem()); }))
                tags << g;
        }
    } else {
        // Contacts share tags, so the walk has to test for duplicates; the branch above visits
        // each tag once and needs no such test.
        for (ContactXMLItem *c : contacts)
            for (GroupAndListItem *m : c->groupAndListItems())
                if (GroupInfItem *g = m->groupInfo();
                    g && g->groupTypeIDValue() == GroupInfItem::Tag && !tags.contains(g))
                    tags << g;
    }
    // The walk finds tags in the order of the contacts and their memberships. Sorting gives both
    // branches the same order, which the field and the popover then show.
    std::sort(tags.begin(), tags.end(),
              [](const GroupInfItem *a, const GroupInfItem *b) { return a->groupIDValue() < b->groupIDValue(); });
    return tags;
}

QStringList namesOf(const QList<GroupInfItem *> &groups)
{
    QStringList out;
    for (const GroupInfItem *g : groups)
        out << g->groupName();
    return out;
}

// Adds the named tags (made when the book has none of that name) to every contact.
void addTagsToContacts(KTCMAddressBook *book, const QStringList &names, const QList<ContactXMLItem *> &contacts)
{
    vp::ManagedObjectContext *moc = contextOf(book);
    if (!moc || names.isEmpty() || contacts.isEmpty())
        return;
    const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc);
    // Only the number of tags is remembered: names the book already has leave it unchanged, and
    // then the sidebar is not told anything.
    const qsizetype before = tags.size();
    // Names the book has no tag of become tags: typed or pasted past the
    // book's number of groups, none of them is added.
    QSet<QString> known;
    for (const GroupInfItem *tag : tags)
        known.insert(tag->groupName());
    // A set counts a name typed twice once: with "A" known, the names "A", "B", "B" need room for
    // one new tag.
    QSet<QString> fresh;
    for (const QString &name : names)
        if (!known.contains(name))
            fresh.insert(name);
    // Asked before the model is touched, so a refusal leaves the contacts as they were, even for
    // names in the same list that the book already knows.
    if (!KTCMGroupLimit::canAdd(moc, fresh.size())) {
        QMessageBox::warning(QApplication::activeWindow(), QString(), KTCMGroupLimit::commandRefusal());
        return;
    }
    KTCMGroupListUtil::addTagsWithNames(names, contacts, moc);
    moc->processPendingChanges();
    if (KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).size() != before)
        book->groupsDidChange();   // the sidebar shows the new tags; its selection stays
}

} // namespace

// The additional-tags popover.

KTCMGroupBarPopoverViewController::KTCMGroupBarPopoverViewController(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_field(new KTCMGroupBarTokenField(true, this))
{
    setObjectName(QStringLiteral("additionalTagsPopover"));
    setFrameShape(QFrame::StyledPanel);
    // The field reports only what the user did, so filling it in showPopover adds nothing here. A
    // name typed and then removed again cancels out through the second connection.
    connect(m_field, &KTCMGroupBarTokenField::tokensAdded, this, [this](const QStringList &names) {
        for (const QString &n : names)
            m_appended.insert(n);
    });
    connect(m_field, &KTCMGroupBarTokenField::tokensRemoved, this, [this](const QStringList &names) {
        for (const QString &n : names)
            m_appended.remove(n);
    });
    // The zero timer puts the resize off until the event loop runs again, so the field is not
    // resized in the middle of its own signal. With this as the context, a call still waiting when
    // the popover is destroyed is dropped.
    connect(m_field, &KTCMGroupBarTokenField::contentChanged, this, [this] {
        QTimer::singleShot(0, this, &KTCMGroupBarPopoverViewController::updateAdditionalTokenField);
    });
}

void KTCMGroupBarPopoverViewController::showPopover(QWidget *anchor, const QStringList &tags,
                                                    const QStringList &allTags)
{
    // Names left over from an earlier opening would otherwise be reported as typed in this one.
    m_appended.clear();
    m_field->setKnownOrder(allTags);
    m_field->setTokens(tags);
    // Arms hideEvent, which reports a close only after this flag was set.
    m_open = true;
    updateAdditionalTokenField();
    // A Qt::Popup is a window of its own, so the anchor's lower left corner is needed in screen
    // coordinates.
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    m_field->setFocus();
}

void KTCMGroupBarPopoverViewController::updateAdditionalTokenField()
{
    // At least 183 × 21, 10 points of margin all round.
    const int width = qMax(MinFieldWidth, m_field->editor()->sizeHint().width() + 4);
    // The width is set before sizeHint is asked, because the height of a field that wraps depends
    // on it. An editor hint of 250 gives a field 254 wide and a popover 274 wide; a hint of 100
    // gives the minimum of 183, and 203 for the popover.
    m_field->resize(width, m_field->height());
    const int height = qMax(MinFieldHeight, m_field->sizeHint().height());
    m_field->setGeometry(10, 10, width, height);
    resize(width + 20, height + 20);
}

void KTCMGroupBarPopoverViewController::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // A hide without a showPopover before it, or a second one, reports nothing: popoverDidClose is
    // emitted once for each opening.
    if (!m_open)
        return;
    m_open = false;
    // Has to come before the tokens are read: text still in the line becomes a token here, and
    // through tokensAdded it also gets into m_appended.
    m_field->finalizeEditing();
    const QStringList listed = m_field->tokens();
    // Copied so that the member is already empty when the slots run.
    const QSet<QString> appended = m_appended;
    m_appended.clear();
    emit popoverDidClose(listed, appended);
}

// The group bar.

KTCMGroupBarViewController::KTCMGroupBarViewController(QWidget *parent)
    : KTCMAbstractCardPanelViewController(parent), m_folder(new QComboBox(this)),
      m_tagsField(new KTCMGroupBarTokenField(false, this)), m_more(new QToolButton(this)),
      m_popover(new KTCMGroupBarPopoverViewController(this))
{
    setObjectName(QStringLiteral("KTCMGroupBarView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    m_folder->setObjectName(QStringLiteral("folderPopUpButton"));
    m_folder->setToolTip(QStringLiteral("フォルダ"));
    m_tagsField->setObjectName(QStringLiteral("tagsTokenField"));
    m_tagsField->setToolTip(QStringLiteral("タグ"));
    m_more->setObjectName(QStringLiteral("additionalTagsButton"));
    m_more->setText(QStringLiteral("…"));
    m_more->setToolTip(QStringLiteral("すべてのタグ"));
    m_more->hide();
    row->addWidget(m_folder);
    row->addWidget(m_tagsField, 1);
    row->addWidget(m_more);
    // Qt emits activated for the user's choice, not for setCurrentIndex, so putting the old item
    // back in selectFolder does not call it again.
    connect(m_folder, &QComboBox::activated, this, &KTCMGroupBarViewController::selectFolder);
    connect(m_more, &QToolButton::clicked, this, &KTCMGroupBarViewController::showPopover);
    connect(m_tagsField, &KTCMGroupBarTokenField::truncationChanged, m_more, &QWidget::setVisible);
    connect(m_tagsField, &KTCMGroupBarTokenField::tokensAdded, this, &KTCMGroupBarViewController::addTags);
    connect(m_tagsField, &KTCMGroupBarTokenField::tokensRemoved, this, &KTCMGroupBarViewController::removeTagsNamed);
    connect(m_tagsField, &KTCMGroupBarTokenField::editingStarted, this, [this] { m_isEditingTagsTokenField = true; });
    // While the flag is set, changes go to the model but the field is not reloaded from it. It
    // catches up here, after the flag is cleared.
    connect(m_tagsField, &KTCMGroupBarTokenField::editingFinished, this, [this] {
        m_isEditingTagsTokenField = false;
        synchronizeTagsTokenField();
    });
    connect(m_popover, &KTCMGroupBarPopoverViewController::popoverDidClose, this,
            &KTCMGroupBarViewController::popoverClosed);
}

void KTCMGroupBarViewController::initView()
{
    synchronizeViews();
}

void KTCMGroupBarViewController::synchronizeViews()
{
    // Reloading would replace the tokens while the user is typing among them.
    if (m_isEditingTagsTokenField)
        return;
    synchronizeFolderPopUp();
    synchronizeTagsTokenField();
}

bool KTCMGroupBarViewController::notifyUserToAssignToGroupOfName(QWidget *parent, const QString &name)
{
    QMessageBox box(QMessageBox::Information, QString(),
                    KTCMAddressBook::formatted(vp::localizedString(QStringLiteral("Move To Folder Message Text")), name),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(vp::localizedString(QStringLiteral("Move To Folder Informative Text")));
    QPushButton *ok = box.addButton(vp::localizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
    box.addButton(vp::localizedString(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.exec();
    // Buttons added with their own text have no standard result code, so the clicked button itself
    // is compared. Escape counts as the Cancel button and gives false.
    return box.clickedButton() == ok;
}

int KTCMGroupBarViewController::prepareFolderPopUpButton(QComboBox *popUp, const QList<ContactXMLItem *> &contacts,
                                                         KTCMAddressBook *book)
{
    vp::ManagedObjectContext *moc = contextOf(book);
    popUp->clear();
    GroupInfItem *unclassified =
        moc ? KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, moc) : nullptr;
    const QString unclassifiedName = KTCMGroupListUtil::shownGroupName(unclassified);
    // Holds two names at most, since a second one already proves that the contacts are in several
    // folders. For contacts in X, X and Y the loop ends with X and Y. A contact without a folder
    // counts as being in the unclassified group.
    QStringList names;
    for (ContactXMLItem *c : contacts) {
        GroupInfItem *f = KTCMGroupListUtil::folderForContact(c);
        const QString name = f ? KTCMGroupListUtil::shownGroupName(f) : unclassifiedName;
        if (!names.contains(name))
            names << name;
        if (names.size() > 1)
            break;
    }
    // Without contacts the pop-up has one disabled item, and index 0 refers to it.
    if (names.isEmpty()) {
        popUp->addItem(NotSelected);
        popUp->setEnabled(false);
        return 0;
    }
    popUp->setEnabled(true);
    // This item gets no data, so choosing it leads selectFolder to no folder.
    if (names.size() > 1)
        popUp->addItem(MultipleValue);
    const QList<GroupInfItem *> folders = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, moc);
    for (GroupInfItem *f : folders)
        popUp->addItem(KTCMGroupListUtil::shownGroupName(f), qint64(f->groupIDValue()));
    // The separator takes an index too: for contacts in several folders and a book with two, the
    // items are the multiple-values text at 0, the folders at 1 and 2, the separator at 3 and the
    // unclassified group at 4.
    if (!folders.isEmpty())
        popUp->insertSeparator(popUp->count());
    if (unclassified)
        popUp->addItem(unclassifiedName, qint64(unclassified->groupIDValue()));
    // findText gives -1 when no item has the name; the pop-up then falls back to its first item.
    const int index = popUp->findText(names.size() > 1 ? MultipleValue : names.first());
    popUp->setCurrentIndex(qMax(0, index));
    return qMax(0, index);
}

void KTCMGroupBarViewController::synchronizeFolderPopUp()
{
    // Makes selectFolder ignore anything that arrives while the items are being replaced and the
    // remembered index is out of date.
    m_synchronizing = true;
    m_selectedFolderTitleIndex = prepareFolderPopUpButton(m_folder, selectedItems(), currentDoc());
    m_synchronizing = false;
}

void KTCMGroupBarViewController::selectFolder(int index)
{
    // activated also comes when the user picks the current item again; that moves nothing and asks
    // nothing.
    if (m_synchronizing || index == m_selectedFolderTitleIndex)
        return;
    KTCMAddressBook *book = currentDoc();
    vp::ManagedObjectContext *moc = contextOf(book);
    const QVariant id = m_folder->itemData(index);
    GroupInfItem *folder = moc && id.isValid() ? KTCMGroupListUtil::findGroupInfItemByID(id.toLongLong(), moc) : nullptr;
    // The pop-up already shows the new choice, so the old state is read from the remembered item.
    const bool several = m_folder->itemText(m_selectedFolderTitleIndex) == MultipleValue;
    // The question is asked only when contacts from several folders would be brought together; a
    // choice without a folder is turned back without asking.
    if (!folder || (several && !notifyUserToAssignToGroupOfName(window(), KTCMGroupListUtil::shownGroupName(folder)))) {
        // Nothing moves: the pop-up shows the contacts' folder again.
        m_folder->setCurrentIndex(m_selectedFolderTitleIndex);
        return;
    }
    // An edit in progress ends first.
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    for (ContactXMLItem *c : selectedItems())
        KTCMGroupListUtil::assignContactToGroup(c, folder);
    moc->processPendingChanges();
    book->viewState().selectGroup(folder);
    // Needed to renew the remembered index as well as the view. With folders F1 and F2 and several
    // values, F2 is at index 2; once the same contacts are all in F2, the extra item is gone and
    // F2 is at 1.
    synchronizeViews();
}

QStringList KTCMGroupBarViewController::allTagNames() const
{
    vp::ManagedObjectContext *moc = contextOf(currentDoc());
    return moc ? namesOf(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc)) : QStringList();
}

void KTCMGroupBarViewController::synchronizeTagsTokenField()
{
    const QList<ContactXMLItem *> contacts = selectedItems();
    m_tagsField->setEnabled(!contacts.isEmpty());
    // The popover is filled from this list and compared with it on closing, so it has to be
    // renewed together with the field.
    m_tags = tagsOf(contacts, contextOf(currentDoc()));
    // Set before the tokens so that names typed from now on are placed by the current tags of the
    // book.
    m_tagsField->setKnownOrder(allTagNames());
    m_tagsField->setTokens(namesOf(m_tags));
    m_more->setVisible(m_tagsField->isTruncated());
}

void KTCMGroupBarViewController::addTags(const QStringList &names)
{
    addTagsToContacts(currentDoc(), names, selectedItems());
    // During typing the field already shows the new token, and the end of editing reloads it.
    if (!m_isEditingTagsTokenField)
        synchronizeTagsTokenField();
}

void KTCMGroupBarViewController::removeTagsNamed(const QStringList &names)
{
    KTCMAddressBook *book = currentDoc();
    vp::ManagedObjectContext *moc = contextOf(book);
    if (!moc)
        return;
    QList<GroupInfItem *> removed;
    for (GroupInfItem *tag : KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc))
        if (names.contains(tag->groupName()))
            removed << tag;
    // Each selected contact is paired with each removed tag without asking whether it has that
    // tag, since the field shows the union of all contacts' tags.
    for (ContactXMLItem *c : selectedItems())
        for (GroupInfItem *tag : removed)
            KTCMGroupListUtil::removeContactFromGroup(c, tag);
    moc->processPendingChanges();
    // While the user is typing the list is not rebuilt below, and the popover would otherwise
    // still offer the removed tags.
    for (GroupInfItem *tag : removed)
        m_tags.removeAll(tag);
    // The sidebar leaves a tag that is no longer the contacts'.
    if (removed.contains(book->selectedGroup()))
        book->viewState().selectGroup(KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc));
    if (!m_isEditingTagsTokenField)
        synchronizeTagsTokenField();
}

void KTCMGroupBarViewController::showPopover()
{
    // Starting from m_tags means that a popover closed without a change finds nothing to remove or
    // add.
    m_popover->showPopover(m_more, namesOf(m_tags), allTagNames());
}

void KTCMGroupBarViewController::popoverClosed(const QStringList &listed, const QSet<QString> &appended)
{
    // Tags no longer listed go from the contacts; listed names they lack, and
    // names typed in the popover, are added.
    QStringList gone;
    QStringList kept;
    // The names are sorted out before anything is removed, because removeTagsNamed changes m_tags.
    // With tags A and B, and B and C listed at the close, A is gone, B is kept and C is added.
    for (const GroupInfItem *tag : m_tags)
        (listed.contains(tag->groupName()) ? kept : gone) << tag->groupName();
    if (!gone.isEmpty())
        removeTagsNamed(gone);
    QStringList add;
    for (const QString &name : listed)
        if (!kept.contains(name))
            add << name;
    // Typed names are normally listed too; the test keeps each from being added twice.
    for (const QString &name : appended)
        if (!add.contains(name) && !kept.contains(name))
            add << name;
    addTags(add);
    synchronizeTagsTokenField();
}

// The toolbar's tag editor.

KTCMEditTagViewController::KTCMEditTagViewController(KTCMAddressBook *book, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_book(book), m_label(new QLabel(this)), m_field(new KTCMGroupBarTokenField(true, this))
{
    setObjectName(QStringLiteral("KTCMEditTagView"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 10);
    column->addWidget(m_label);
    column->addWidget(m_field);
    m_field->setMinimumWidth(MinFieldWidth);
    // Return in the empty line closes the editor, as the field's action.
    connect(m_field, &KTCMGroupBarTokenField::contentChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            // The 40 is the layout's left and right margin of 20 each: an editor hint of 300 asks
            // for 344. The window never gets narrower here, while its height follows the field
            // both ways.
            const int w = qMax(MinFieldWidth, m_field->editor()->sizeHint().width() + 4) + 40;
            const int h = qMax(MinFieldHeight, m_field->sizeHint().height()) + 47;
            resize(qMax(width(), w), h);
        });
    });
}

void KTCMEditTagViewController::updateViews()
{
    const int n = m_book ? int(m_book->selectedContacts().size()) : 0;
    m_label->setText(QStringLiteral("%1 件の宛名にタグを設定する").arg(n));
}

void KTCMEditTagViewController::showBelow(QWidget *anchor)
{
    m_anchor = anchor;
    // The editor starts empty because it only adds tags. Without a known order, names stay in the
    // order they were typed.
    m_field->setKnownOrder({});
    m_field->setTokens({});
    updateViews();
    // The selection is kept as it is now, so the tags go to these contacts even if another
    // selection is made before the editor closes.
    m_contacts = m_book ? m_book->selectedContacts() : QList<ContactXMLItem *>();
    m_open = true;
    // A width reached in an earlier opening is kept, but the height goes back to that of one line:
    // at least 223 by 68.
    resize(qMax(width(), MinFieldWidth + 40), MinFieldHeight + 47);
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    m_field->setFocus();
}

void KTCMEditTagViewController::registerTags()
{
    // Turns text still in the line into a token before the tokens are read. If there are none,
    // addTagsToContacts returns without touching the book.
    m_field->finalizeEditing();
    addTagsToContacts(m_book, m_field->tokens(), m_contacts);
    m_contacts.clear();
}

void KTCMEditTagViewController::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (!m_open)
        return;
    // Cleared first because registerTags can open a message box, which runs its own event loop;
    // another hide event during that time must not register the tags again.
    m_open = false;
    registerTags();
}
