// Copy, paste, delete and add of contacts: many contacts between two books
// field by field with fresh ids, linking within one book, undo, the contact
// limit, payloads from elsewhere, and the positions selected after a delete.
#include "ListTestBook.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"

#include "KTCMContactListOperationHelper.h"
#include "KTCMContactPayload.h"
#include "KTCMListNode.h"

#include "ContactXML.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Helper = KTCMContactListOperationHelper;

// Contacts are copied into an archived payload by copiedContactsData and brought in by pasteData,
// and the tests check what arrives, what is made anew and what one undo takes back. The
// KTCMContactListTarget says where an operation works: the context, the undo manager, the file ID,
// the group shown and the contacts in list order. File ID, cut flag and group together decide
// whether a paste links existing contacts or creates new ones. The remaining tests cover adding
// and deleting, with the numbering, limits and selection that follow from them.
QList<ContactXMLItem *> asList(const std::vector<ContactXMLItem *> &v)
{
    return QList<ContactXMLItem *>(v.begin(), v.end());
}

// Gives the first group of this type that the fetch returns, or null when the book has none, so
// callers should check it before use. The static_cast relies on the fetch being limited to
// GroupInfItem.
GroupInfItem *groupOfType(ListTestBook &book, int type)
{
    for (vp::ManagedObject *o : book.context->fetch(u"GroupInfItem"_qs)) {
        auto *g = static_cast<GroupInfItem *>(o);
        if (g->groupTypeIDValue() == type)
            return g;
    }
    return nullptr;
}

QVariant plain(const QVariant &v)
{
    return v.typeId() == QMetaType::QStringList ? QVariant(v.toStringList()) : v;
}

TEST(ContactPayload, KeyListsHaveTheirSizes)
{
    EXPECT_EQ(KTCMContactPayload::attributeKeys().size(), 72);
    EXPECT_EQ(KTCMContactPayload::jointNameKeys().size(), 100);
    EXPECT_EQ(KTCMContactPayload::slotRelationships().size(), 15);
    EXPECT_EQ(KTCMContactPayload::slotKeys(0).size(), 20);  // phone: id1..10, phoneDevice1..10
    EXPECT_EQ(KTCMContactPayload::slotKeys(2).size(), 10);  // e-mail
    // The comma stays even when the second part is empty. The same form is used for the file ID of
    // the linking test below.
    EXPECT_EQ(Helper::fileIDForDocument(u"B"_qs, {}), u"B,"_qs);
}

TEST(CopyPaste, ManyContactsBetweenTwoBooksWithFreshIds)
{
    ListTestBook source(300, 11), target(20, 12);
    target.recordUndo();
    const auto copied = asList(source.contacts());
    // The 20 contacts of the target get their numbers first, so that the pasted ones continue at a
    // known place: 21 for the first and 320 for the last of the 300.
    Helper::renumberItems(asList(target.contacts()));
    const auto data = Helper::copiedContactsData(copied, false, nullptr, u"Source,file:///a.vrb"_qs);
    ASSERT_TRUE(data.ok());

    // A fixed clock lets lastUpdate be compared exactly with the time of the paste.
    vp::Clock::setFixed(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9), Qt::UTC));
    KTCMContactListTarget t;
    t.context = target.context.get();
    t.undoManager = &target.undo;
    // This file ID differs from the one in the payload, and so the paste creates contacts instead
    // of linking.
    t.fileID = u"Target,file:///b.vrb"_qs;
    t.arrangedContacts = asList(target.contacts());
    const auto pasted = Helper::pasteData(*data, t);
    // The clock is released before the first ASSERT after the paste, because a failing ASSERT
    // leaves the test at once and the fixed time would stay set for the tests that follow.
    vp::Clock::setSource({});
    ASSERT_TRUE(pasted.ok()) << pasted.error().localizedDescription().toStdString();
    ASSERT_EQ(pasted->contacts.size(), copied.size());
    EXPECT_FALSE(pasted->linked);
    EXPECT_EQ(target.undo.undoActionName(), u"KTCM Paste Item"_qs);

    // These keys are left out of the comparison, as the paste sets them itself: the identity, the
    // number, the time of change and the manual position in each mode. All other attribute keys
    // must arrive unchanged.
    static const QSet<QString> changed {u"uniqueID"_qs, u"recordNumber"_qs, u"lastUpdate"_qs,
                                        u"varnoModeCustomIndex"_qs, u"aisatsujoModeCustomIndex"_qs,
                                        u"giftModeCustomIndex"_qs, u"appointmentModeCustomIndex"_qs,
                                        u"invitationModeCustomIndex"_qs, u"communicationLogModeCustomIndex"_qs};
    // The ids are gathered over the whole target book, so a clash with one of its 20 old contacts
    // shows as well as a clash among the 300 pasted: 20 + 300 must give 320 different ids.
    QSet<QString> ids;
    for (const ContactXMLItem *c : target.contacts())
        ids.insert(c->uniqueID());
    for (qsizetype i = 0; i < copied.size(); ++i) {
        const ContactXMLItem *a = copied[i];
        // Source and copy are paired by position, so this loop also needs the paste to keep the
        // order of the copied list.
        ContactXMLItem *b = pasted->contacts[i];
        for (const QString &k : KTCMContactPayload::attributeKeys()) {
            if (!changed.contains(k)) {
                EXPECT_EQ(plain(a->valueForKey(k)), plain(b->valueForKey(k))) << k.toStdString() << " #" << i;
            }
        }
        for (const QString &k : KTCMContactPayload::jointNameKeys())
            EXPECT_EQ(a->toOne(u"jointNameItems"_qs)->valueForKey(k), b->toOne(u"jointNameItems"_qs)->valueForKey(k));
        for (int s = 0; s < 15; ++s) {
            // The number s ties the two lists together: slotKeys(s) names the keys of the
            // relationship at position s. Reordering one list without the other would compare the
            // wrong fields.
            const QString rel = KTCMContactPayload::slotRelationships()[s];
            for (const QString &k : KTCMContactPayload::slotKeys(s))
                EXPECT_EQ(a->toOne(rel)->valueForKey(k), b->toOne(rel)->valueForKey(k)) << rel.toStdString();
        }
        EXPECT_NE(a->uniqueID(), b->uniqueID());
        EXPECT_FALSE(b->uniqueID().isEmpty());
        EXPECT_EQ(b->recordNumber(), 21 + i);
        EXPECT_EQ(b->lastUpdate(), QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9), Qt::UTC));
    }
    EXPECT_EQ(ids.size(), 320) << "every contact has its own unique id";

    // Undo takes the whole paste back.
    target.undo.undo();
    EXPECT_EQ(target.contacts().size(), 20u);
}

TEST(CopyPaste, SameBookIntoATagLinksByUniqueId)
{
    ListTestBook book(30, 4);
    book.recordUndo();
    GroupInfItem *tag = groupOfType(book, GroupInfItem::Tag);
    ASSERT_NE(tag, nullptr);
    const auto all = asList(book.contacts());
    QList<ContactXMLItem *> outside;
    // Only contacts outside the tag are taken. With one that is already a member, neither the link
    // nor its removal by undo could be seen.
    for (ContactXMLItem *c : all) {
        if (!KTCMGroupListUtil::contactBelongsToGroup(c, tag))
            outside << c;
    }
    ASSERT_GE(outside.size(), 3);
    const QList<ContactXMLItem *> copied = outside.mid(0, 3);
    const QString fileID = u"Book,"_qs;
    const auto data = Helper::copiedContactsData(copied, false, nullptr, fileID);
    ASSERT_TRUE(data.ok());
    KTCMContactListTarget t;
    t.context = book.context.get();
    t.undoManager = &book.undo;
    t.fileID = fileID;
    // The payload was copied, not cut, it carries the same file ID as the target, and a tag is
    // shown. Under these conditions the paste adds the existing contacts to the tag.
    t.currentGroup = tag;
    const auto pasted = Helper::pasteData(*data, t);
    ASSERT_TRUE(pasted.ok());
    EXPECT_TRUE(pasted->linked);
    EXPECT_EQ(pasted->contacts, copied);
    EXPECT_EQ(book.contacts().size(), all.size()) << "no contact is made";
    for (ContactXMLItem *c : copied)
        EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, tag));
    book.undo.undo();
    for (ContactXMLItem *c : copied)
        EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(c, tag));

    // Cut and pasted into a tag of the same book: new contacts, in the tag.
    const auto cutData = Helper::copiedContactsData(copied, true, nullptr, fileID);
    const auto created = Helper::pasteData(*cutData, t);
    ASSERT_TRUE(created.ok());
    EXPECT_FALSE(created->linked);
    EXPECT_EQ(book.contacts().size(), all.size() + 3);
    for (ContactXMLItem *c : created->contacts)
        EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, tag));
}

TEST(CopyPaste, PayloadsFromElsewhereAreRefused)
{
    ListTestBook book;
    KTCMContactListTarget t;
    t.context = book.context.get();
    auto archive = [](const QVariant &v) { return *vp::KeyedArchiver::archivedData(v); };
    // The entry is built from a contact of a temporary book that is gone when the lambda returns.
    // It can be used afterwards because it holds values and not the contact. Its first element is
    // the map of attributes, which the cases below alter.
    const QVariantList goodEntry = [&] {
        ListTestBook b;
        auto *c = KTCMContactDefaults::newRecord(b.context.get(), 0);
        return KTCMContactPayload::entryForContact(c, false, {}, u"x,"_qs);
    }();
    QVariantList wrongType = goodEntry;
    QVariantMap attrs = wrongType[0].toMap();
    attrs[u"lastName"_qs] = QByteArray("not a text");
    wrongType[0] = attrs;
    QVariantList hugeText = goodEntry;
    attrs = hugeText[0].toMap();
    // One character above the longest text allowed, to test the limit at its edge.
    attrs[u"memoLine1"_qs] = QString(KTCMContactPayload::MaxTextLength + 1, u'x');
    hugeText[0] = attrs;
    // The cases get closer to a valid payload step by step: no bytes, bytes that are no archive,
    // an archive with a map instead of a list, an entry of the wrong shape, then good entries with
    // one value of the wrong type or one text too long. A single bad value refuses the paste.
    const QList<QByteArray> bad = {
        QByteArray(),
        QByteArray("random bytes that are no archive"),
        archive(QVariantMap {{u"a"_qs, 1}}),
        archive(QVariantList {QVariantList {1, 2, 3}}),
        archive(QVariantList {QVariant(wrongType)}),
        archive(QVariantList {QVariant(hugeText)}),
    };
    for (const QByteArray &d : bad) {
        const auto r = Helper::pasteData(d, t);
        EXPECT_FALSE(r.ok());
        if (!r.ok()) {
            EXPECT_FALSE(r.error().localizedDescription().isEmpty());
        }
    }
    // Checked after all the refusals, so a payload that failed halfway would be noticed by the
    // contacts it left behind.
    EXPECT_TRUE(book.contacts().empty());
    // Unknown keys are dropped, the known ones taken.
    QVariantList extra = goodEntry;
    attrs = extra[0].toMap();
    attrs[u"senderNumber"_qs] = 5;
    attrs[u"lastName"_qs] = u"佐藤"_qs;
    extra[0] = attrs;
    // The explicit QVariant keeps the entry as one element of the outer list. Without it, the
    // braces could be taken as a copy of the inner list, and the payload would lose a level.
    const auto ok = Helper::pasteData(archive(QVariantList {QVariant(extra)}), t);
    ASSERT_TRUE(ok.ok()) << ok.error().localizedDescription().toStdString();
    EXPECT_EQ(ok->contacts.first()->lastName(), u"佐藤"_qs);
    // The 5 from the payload must not reach the contact, although senderNumber is a key that the
    // contact itself knows.
    EXPECT_NE(ok->contacts.first()->valueForKey(u"senderNumber"_qs).toInt(), 5);
}

TEST(ContactLimit, CheckedBeforeAnythingIsAdded)
{
    EXPECT_TRUE(Helper::canAddContacts(65534, 1));
    EXPECT_FALSE(Helper::canAddContacts(65535, 1));
    // A full book refuses even an addition of 0, so the check is more than a comparison of the sum
    // with 65535. Below that the sum decides: 65000 + 535 just fits, 65000 + 536 does not.
    EXPECT_FALSE(Helper::canAddContacts(65535, 0));
    EXPECT_FALSE(Helper::canAddContacts(65000, 536));
    EXPECT_TRUE(Helper::canAddContacts(65000, 535));
}

TEST(Delete, PositionToSelectAfterwards)
{
    // The selected and deleted positions and the count refer to the list before the deletion, the
    // expected position to the list after it, all counted from 0.
    struct Case {
        QList<qsizetype> selected;
        QSet<qsizetype> deleted;
        qsizetype count;
        std::optional<qsizetype> expected;
    };
    // The contact after the selection is preferred, then the one before it, and its old position
    // is lowered by the number of deleted rows above it. With {3} selected and {1, 3} deleted, old
    // 4 has two deleted rows above it and becomes 2. With {1, 3, 4} deleted nothing follows, so
    // old 2 is taken and becomes 1. There is no position when nothing was selected or nothing is
    // left.
    const QList<Case> cases = {
        {{}, {1}, 5, std::nullopt},
        {{2}, {}, 5, 2},
        {{2}, {2}, 5, 2},            // the next contact moves up
        {{3, 4}, {3, 4}, 5, 2},      // the last contacts: the one before them
        {{3}, {1, 3}, 5, 2},         // old 4 is new 2
        {{3, 4}, {1, 3, 4}, 5, 1},   // old 2 is new 1
        {{0, 1, 2}, {0, 1, 2}, 3, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Helper::indexAfterDeletion(c.selected, c.deleted, c.count), c.expected);
}

TEST(Delete, FromTheBookAndFromATag)
{
    ListTestBook book(40, 2);
    book.recordUndo();
    const auto all = asList(book.contacts());
    KTCMContactListTarget t;
    t.context = book.context.get();
    t.undoManager = &book.undo;
    Helper::deleteContacts(all.mid(0, 5), Helper::DeleteFromBook, t);
    EXPECT_EQ(book.contacts().size(), 35u);
    EXPECT_EQ(book.undo.undoActionName(), u"KTCM Del Item"_qs);
    // The numbers are sorted before the check because contacts() need not return them in manual
    // order. The 35 contacts left must carry 1 to 35 without a gap or a duplicate.
    QList<qint64> order;
    for (ContactXMLItem *c : book.contacts())
        order << c->valueForKey(u"varnoModeCustomIndex"_qs).toLongLong();
    std::sort(order.begin(), order.end());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i + 1) << "the manual order closes its gaps";
    // The undo also prepares the second half: with all 40 contacts back, the tag has its full
    // membership again.
    book.undo.undo();
    EXPECT_EQ(book.contacts().size(), 40u);

    GroupInfItem *tag = groupOfType(book, GroupInfItem::Tag);
    QList<ContactXMLItem *> members;
    for (ContactXMLItem *c : book.contacts())
        if (KTCMGroupListUtil::contactBelongsToGroup(c, tag))
            members << c;
    ASSERT_FALSE(members.isEmpty());
    t.currentGroup = tag;
    int posted = 0;
    // The observer listens for this book as the sender, so t.document has to be set to the same
    // book before the deletion. The observer ends with its scope, which keeps the references to
    // the local variables valid.
    vp::ScopedObserver observer(u"KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"_qs, &book,
                                [&](const vp::Notification &n) {
                                    ++posted;
                                    EXPECT_EQ(n.userInfo.value(u"groupID"_qs).toLongLong(), tag->groupIDValue());
                                    EXPECT_EQ(n.userInfo.value(u"contacts"_qs).toList().size(), members.size());
                                });
    t.document = &book;
    Helper::deleteContacts(members, Helper::DeleteFromTag, t);
    // One notification covers the whole batch, however many contacts left the tag.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(book.contacts().size(), 40u);
    for (ContactXMLItem *c : members)
        EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(c, tag));
}

TEST(Sections, RemovingTheLastContactOfASectionRenumbers)
{
    ListTestBook book;
    auto root = std::make_unique<KTCMListNode>();
    root->kind = KTCMListNode::Root;
    QList<ContactXMLItem *> cs;
    for (int s = 0; s < 3; ++s) {
        auto sec = std::make_unique<KTCMListNode>();
        sec->kind = KTCMListNode::Section;
        sec->priority = s + 1;
        // The middle section gets a single contact, the others two. In cs, positions 0 and 1
        // belong to the first section, 2 to the middle one, and 3 and 4 to the last.
        for (int i = 0; i < (s == 1 ? 1 : 2); ++i) {
            cs << book.add({});
            sec->append(KTCMListNode::makeContact(cs.last()));
        }
        root->append(std::move(sec));
    }
    // Taking cs[2] empties the middle section, which then goes as well. The last section moves up,
    // its priority changing from 3 to 2 and its row to 1.
    Helper::removeContactsFromSections({cs[2]}, *root);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0]->priority, 1);
    EXPECT_EQ(root->children[1]->priority, 2);
    EXPECT_EQ(root->children[1]->row, 1);
}

TEST(Add, NumberedAfterTheListAndInTheFolderShown)
{
    ListTestBook book(10, 9);
    // The ten contacts are numbered 1 to 10 first, so that both the record number and the manual
    // position of the new one must be 11.
    Helper::renumberItems(asList(book.contacts()));
    KTCMContactListTarget t;
    t.context = book.context.get();
    t.arrangedContacts = asList(book.contacts());
    t.currentGroup = groupOfType(book, GroupInfItem::Folder);
    ContactXMLItem *c = Helper::addContact(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->recordNumber(), 11);
    EXPECT_EQ(c->valueForKey(u"giftModeCustomIndex"_qs).toLongLong(), 11);
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(c, t.currentGroup));
    // The related objects have to exist from the start, as code like the field comparison above
    // follows toOne without a null check.
    EXPECT_NE(c->toOne(u"jointNameItems"_qs), nullptr);
    EXPECT_NE(c->toOne(u"etcSocialItems"_qs), nullptr);
    EXPECT_FALSE(c->uniqueID().isEmpty());
}

} // namespace
