// The address-book window over a saved fixture book with the real contact
// list pane, for the tests that drive the contact lists as a user does.
#pragma once

#include "BookTestSupport.h"
#include "KTCMContactListPane.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListPaneRegistration.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTPanel.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include <QCoreApplication>
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The rows of a list, depth first: sections and organizations by their
// title and index letter, contacts by their identifier.
inline QStringList rowsOf(const KTCMContactListModel *model)
{
    QStringList out;
    const std::function<void(const KTCMListNode &, int)> walk = [&](const KTCMListNode &node, int depth) {
        for (const auto &c : node.children) {
            const QString row = c->kind == KTCMListNode::Contact
                ? c->contact->uniqueID()
                : u"[%1] %2 %3"_qs.arg(int(c->kind)).arg(c->name, c->index);
            out << QString(depth, u' ') + row;
            walk(*c, depth + 1);
        }
    };
    walk(*model->root(), 0);
    return out;
}

// A saved book with n contacts in its window, the full list shown.
struct ListWindow {
    BookEnvironment env;
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *controller = nullptr;
    KTCMContactListPane *pane = nullptr;
    KTCMListTableView *list = nullptr;

    explicit ListWindow(int contacts)
    {
        registerContactListPane();
        const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, contacts);
        doc = new KTCMMainWindow;
        vp::Error e;
        if (!doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e))
            ADD_FAILURE() << e.localizedDescription().toStdString();
        doc->setFilePath(path);
        doc->makeWindowControllers();
        doc->showWindows();
        waitForContactsIn(doc->addressBook());
        controller = doc->mainWindowController();
        controller->setCardViewVisible(false);
        controller->groupList()->selectGroupID(0);
        pane = qobject_cast<KTCMContactListPane *>(controller->contactListPane());
        list = pane ? pane->listController() : nullptr;
        // A big book's rows come over a few turns.
        waitForRows();
        book()->undoManager()->processEndOfEvent();
    }
    // Turns the event loop until the rows asked for are shown (a bounded number of turns).
    bool waitForRows() const
    {
        for (int turn = 0; turn < 100000 && pane && pane->isFilling(); ++turn)
            QCoreApplication::processEvents();
        return pane && !pane->isFilling();
    }
    ~ListWindow()
    {
        KTPanel::setModalRunner({});
        doc->close();
    }
    KTCMAddressBook *book() const { return doc->addressBook(); }
    vp::ManagedObjectContext *moc() const { return book()->managedObjectContext(); }
    KTCMTableView *outline() const { return list->outlineView(); }
    int column(const QString &id) const { return int(list->model()->columns().indexOf(id)); }
    QString title(const QString &id) const
    {
        return list->model()->headerData(column(id), Qt::Horizontal).toString();
    }
    void clickHeader(const QString &id) const
    {
        QHeaderView *h = outline()->header();
        const int c = column(id);
        const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }
    QStringList shownValues(const QString &key) const
    {
        QStringList out;
        for (ContactXMLItem *c : list->displayedContacts())
            out << c->valueForKey(key).toString();
        return out;
    }
};

// The alert answers with the button of that title.
inline void answerAlertWith(const QString &title, QStringList *seen = nullptr)
{
    KTPanel::setModalRunner([title, seen](QMessageBox &box) -> QAbstractButton * {
        QStringList titles;
        for (QAbstractButton *b : box.buttons())
            titles << b->text();
        if (seen)
            *seen = titles;
        for (QAbstractButton *b : box.buttons())
            if (b->text() == title)
                return b;
        ADD_FAILURE() << "no button " << title.toStdString() << " among " << titles.join(u',').toStdString();
        return nullptr;
    });
}

inline GroupInfItem *tagWithContacts(vp::ManagedObjectContext *moc, QList<ContactXMLItem *> contacts)
{
    GroupInfItem *tag = KTCMGroupListUtil::newUserGroup(moc);
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, tag);
    moc->processPendingChanges();
    return tag;
}

} // namespace
