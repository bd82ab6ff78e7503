// What the contact list takes from drags: rows of the list moved in a list
// without sections, contacts of other lists, vCard files and vCard text.
#include "KTCMContactListDrops.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMContactDragData.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactPayload.h"
#include "KTCMDragAndDropOperationHelper.h"
#include "KTCMListTableView.h"
#include "KTCMContactListRowTree.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMContactListRowCommands.h"
#include "KTCMVCardDrop.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/Exchange/KTCMImportEncoding.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Pasteboard.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {
// 67,108,864 bytes. acceptDrop applies it to each file and to vCard text carried in the drag
// itself; a size equal to the limit still passes.
constexpr qint64 MaxVCardFileBytes = 64LL * 1024 * 1024;
}

KTCMContactListDrops::KTCMContactListDrops(KTCMListTableView &list) : KTCMContactListPart(list) {}

void KTCMContactListDrops::importVCardFiles(QStringList paths)
{
    // Ends the chain: the completion callback below calls this method with the remaining paths.
    // For two files it runs three times, with two paths, one and none, so no import starts before
    // the previous one has reported back.
    if (paths.isEmpty())
        return;
    const QString path = paths.takeFirst();
    QWidget *window = m_list.view() ? m_list.view()->window() : nullptr;
    // The context, undo manager and group are asked from the host anew for every file, so a group
    // selected between two files applies to the next one.
    KTCMVCardDrop::start(window,
                         {m_host->managedObjectContext(), m_host->undoManager(), m_host->selectedGroup(),
                          m_host->holdArrangedChanges()},
                         path,
                         [this, list = QPointer<KTCMListTableView>(&m_list), paths](const QList<ContactXMLItem *> &made,
                                                                                    const QString &error) {
                             // The callback may come after the list is gone. This test must stay
                             // ahead of any use of m_host or m_list; the remaining files are then
                             // given up.
                             if (!list)
                                 return;
                             if (!error.isEmpty())
                                 m_host->presentError(error);
                             // Independent of the error test, so an import that reports an error
                             // and still made contacts shows both. The reload comes first so that
                             // the new contacts have rows to select.
                             if (!made.isEmpty()) {
                                 m_list.reload();
                                 m_list.selectContacts(made);
                             }
                             // Reached after an error as well: one unreadable file does not stop
                             // those behind it.
                             importVCardFiles(paths);
                         });
}

bool KTCMContactListDrops::importVCardBytes(const QByteArray &bytes, const QString &name)
{
    // The encoding is settled from the bytes as the vCard import does: this
    // program's own 2.1 files are Shift_JIS, 3.0 files UTF-8.
    QString text, message;
    if (!KTCMImportEncoding::decode(bytes, KTCMImportEncoding::resolve(vp::Encoding::Automatic, bytes), &text,
                                    &message)) {
        m_host->presentError(QStringLiteral("%1 を読み込めません: %2").arg(name, message));
        return false;
    }
    return importVCardText(text, name);
}

bool KTCMContactListDrops::importVCardText(const QString &text, const QString &name)
{
    // Parsing and the limit test both come before the undo group is opened, so a refusal returns
    // with nothing created and no group left open.
    const auto cards = KTVCardParser::parse(text);
    if (!cards.ok()) {
        m_host->presentError(vp::presentableDescription(cards.error()));
        return false;
    }
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    const auto count = context->countForFetchRequest(vp::FetchRequest(u"ContactXMLItem"_qs));
    const qsizetype existing = count.ok() ? *count : 0;
    // Judges the whole batch at once: if the cards do not all fit, none is added.
    if (!KTCMContactListOperationHelper::canAddContacts(existing, cards->size())) {
        m_host->presentError(QStringLiteral("1 つのアドレス帳に登録できる連絡先は %1 件までです。")
                                 .arg(KTCMContactListOperationHelper::MaxContacts));
        return false;
    }
    // May be null; the import then runs without an undo step. Between the begin here and the end
    // below there must be no return, or the group would stay open.
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    GroupInfItem *group = m_host->selectedGroup();
    int made = 0;
    // The converter gets its new records from this lambda. The number passed to newRecord goes on
    // from the existing count: with 10 contacts in the book the first gets 10, the second 11.
    const auto contacts = KTVCardConverter::contactsFromCards(*cards, [&]() -> ContactXMLItem * {
        ContactXMLItem *c = KTCMContactDefaults::newRecord(context, int(existing) + made++);
        // Only a tag or a folder takes the contact in explicitly; under a system group, or with no
        // group selected, it is simply added to the book.
        if (c && group && (group->groupTypeIDValue() == GroupInfItem::Tag || group->groupTypeIDValue() == GroupInfItem::Folder))
            KTCMGroupListUtil::assignContactToGroup(c, group);
        // The year is taken from local time because it can differ from the UTC year around New
        // Year: at 15:30 UTC on 31 December, a zone nine hours ahead is already in the next year.
        KTCMHistoryDataManager::fillHistoryContactXMLItem(c, vp::Clock::now().toLocalTime().date().year());
        return c;
    });
    // Over-long fields of the new contacts are cut inside the same undo step
    // and listed, as after an import into an open book.
    KTCMImportErrorReport::showLengthReport(name, KTConvertedLengthChecker::checkLength(contacts), false);
    if (undo) {
        undo->setActionName(u"KTCM Import Item"_qs);
        undo->endUndoGrouping();
    }
    // Rows are rebuilt before the selection, which needs the new contacts to be displayed.
    m_rows->reload();
    m_selection->selectContacts(contacts);
    return !contacts.isEmpty();
}

bool KTCMContactListDrops::dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex)
{
    // The helper receives the contacts in their displayed order, since insertIndex is a position
    // in that order. If it refuses, rows and selection stay as they are.
    if (!KTCMDragAndDropOperationHelper::moveContacts(m_host->managedObjectContext(), m_host->undoManager(),
                                                      m_host->viewType(), m_rows->displayedContacts(), moved, insertIndex))
        return false;
    m_rows->reload();
    m_selection->selectContacts(moved);
    return true;
}

bool KTCMContactListDrops::isDragFromThisList(const QMimeData *data) const
{
    return m_dragData->isFromSource(data);
}

bool KTCMContactListDrops::canMoveRowsHere(int row) const
{
    GroupInfItem *group = m_host->selectedGroup();
    // With no group selected this is false, so the missing group does not prevent a move.
    const bool duplicates =
        group && KTCMGroupListUtil::divisionOfSystemGroup(group) == KTCMGroupListUtil::Duplicates;
    // Qt passes row -1 for a drop on an item or on the empty area; only a drop between rows names
    // a position to move to.
    return m_sections->sectionMode() == 6 && !duplicates && row >= 0;
}

bool KTCMContactListDrops::acceptsVCardFiles() const
{
    // Files go into the book, a tag or a folder; not into a smart, search
    // or duplicates group, which could not show them.
    GroupInfItem *group = m_host->selectedGroup();
    if (!group)
        return true;
    switch (group->groupTypeIDValue()) {
    case GroupInfItem::Tag:
    case GroupInfItem::Folder:
        return true;
    // Decided by division: of the system groups only the duplicates group refuses.
    case GroupInfItem::System:
        return KTCMGroupListUtil::divisionOfSystemGroup(group) != KTCMGroupListUtil::Duplicates;
    default:
        return false;
    }
}

bool KTCMContactListDrops::validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const
{
    if (!data)
        return false;
    // Has to come before the type test below: a drag from this list carries the same contact type
    // and would otherwise be accepted at any position. A valid parent means the drop is inside
    // another row, which is no place for a move.
    if (isDragFromThisList(data))
        return !parent.isValid() && canMoveRowsHere(row);
    if (vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)))
        return true;
    const QStringList files = vp::Pasteboard::filePaths(data);
    // One matching file among several is enough, as acceptDrop passes over the others. Size and
    // readability are not looked at here but only on the drop itself.
    const bool vCard = std::any_of(files.begin(), files.end(), [](const QString &p) { return p.endsWith(u".vcf"_qs); })
        || data->hasFormat(u"text/vcard"_qs) || data->hasFormat(u"text/x-vcard"_qs);
    return vCard && acceptsVCardFiles();
}

bool KTCMContactListDrops::acceptDrop(const QMimeData *data, int row)
{
    if (!data)
        return false;
    if (vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType))) {
        // Rows of this very list, dropped between the rows of a list without sections: a move.
        if (isDragFromThisList(data)) {
            // Checked again at the drop, so the move does not depend on an earlier validateDrop
            // call.
            if (!canMoveRowsHere(row))
                return false;
            const auto entries = KTCMContactPayload::decode(
                vp::Pasteboard::data(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
            if (!entries.ok())
                return false;
            // The payload holds attributes, not objects, so its entries are matched by uniqueID
            // with the contacts displayed now. An entry no longer displayed is left out, and the
            // rest keep the order of the payload.
            QHash<QString, ContactXMLItem *> byID;
            for (ContactXMLItem *c : m_rows->displayedContacts())
                byID.insert(c->uniqueID(), c);
            QList<ContactXMLItem *> moved;
            for (const KTCMContactPayloadEntry &e : *entries) {
                if (ContactXMLItem *c = byID.value(e.attributes.value(u"uniqueID"_qs).toString()))
                    moved << c;
            }
            return dragMoveContacts(moved, row);
        }
        // Contacts from another list take the same path as a paste, and the drop row plays no
        // part.
        return m_commands->pasteMimeData(data);
    }
    if (!acceptsVCardFiles())
        return false;
    QStringList files;
    for (const QString &path : vp::Pasteboard::filePaths(data)) {
        if (!path.endsWith(QLatin1String(".vcf")))
            continue;
        QFile file(path);
        // Tested before opening. QFile gives size 0 for a file that does not exist, so a missing
        // file passes here and is reported by the open below.
        if (file.size() > MaxVCardFileBytes) {
            m_host->presentError(QStringLiteral("%1 は大きすぎて読み込めません。").arg(QFileInfo(path).fileName()));
            continue;
        }
        // Opened only to find out whether it can be read; the QFile closes it at the end of this
        // turn, and the import gets the path. A failing file is reported and skipped while the
        // others go on.
        if (!file.open(QIODevice::ReadOnly)) {
            m_host->presentError(
                QStringLiteral("%1 を開けません: %2").arg(QFileInfo(path).fileName(), vp::FileIO::openProblem(file)));
            continue;
        }
        files << path;
    }
    // Read as the vCard import reads files: beside the window under its
    // sheet, one file after the other.
    bool any = !files.isEmpty();
    // True means that files were handed over, not that contacts were made: the result of each
    // import arrives later in the callback of importVCardFiles.
    if (any)
        importVCardFiles(files);
    // The text is used only if no file was handed over, so a drag offering the same card as file
    // and as text is not imported twice. "text/vcard" is preferred when both formats are present.
    if (!any && (data->hasFormat(u"text/vcard"_qs) || data->hasFormat(u"text/x-vcard"_qs))) {
        const QByteArray text = data->hasFormat(u"text/vcard"_qs) ? data->data(u"text/vcard"_qs)
                                                                  : data->data(u"text/x-vcard"_qs);
        // Text above the limit is not decoded and the drop returns false. Unlike the files, text
        // is imported at once, so any then tells whether contacts were made.
        if (text.size() <= MaxVCardFileBytes)
            any = importVCardBytes(text, QStringLiteral("vCard"));
    }
    return any;
}
