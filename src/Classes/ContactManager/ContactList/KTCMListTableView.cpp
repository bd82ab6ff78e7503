// The contact list controller.
#include "KTCMListTableView.h"

#include "KTCMContactItemLabels.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMContactRowMenu.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListDrops.h"
#include "KTCMContactListPostalLookUp.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactDragData.h"
#include "KTCMDragAndDropOperationHelper.h"
#include "KTCMEventFilters.h"
#include "KTCMIndexStrip.h"
#include "KTCMListCellDelegate.h"
#include "KTCMListColumnFitting.h"
#include "KTCMListSortOrder.h"
#include "KTCMPrintStatusUsageReport.h"
#include "KTCMSortDescriptorFactory.h"
#include "KTCMTableView.h"
#include "KTCMWithoutUndo.h"

#include "KTCMAutoRubyTextView.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Platform/Foundation/Clock.h"
#include "Classes/Exchange/KTCMImportEncoding.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/Exchange/UI/KTCMImportErrorReport.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/UI/PostalCandidatePanels.h"
#include "Classes/Util/KTBeep.h"
#include "Classes/Util/KTFontUtil.h"
#include "KTCMTextUtil.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Pasteboard.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// History rows pasted from the pasteboard: at most this many entries are read,
// and at most this many made in all (entries times selected contacts).
constexpr qsizetype MaxPastedHistoryEntries = 10'000;
constexpr qsizetype MaxPastedHistoryItems = 200'000;

ContactXML *rootOf(vp::ManagedObjectContext *context)
{
    return context ? dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, QStringLiteral("ContactXML")))
                   : nullptr;
}

std::vector<ContactXMLItem *> toVector(const QList<ContactXMLItem *> &l)
{
    return std::vector<ContactXMLItem *>(l.begin(), l.end());
}

// A text column sorts in the Japanese collation, everything else by value.
vp::SortComparison comparisonFor(const QString &identifier)
{
    const KTCMCellKind k = KTCMContactListColumns::columnInfo(identifier).kind;
    const bool text = k == KTCMCellKind::Text || k == KTCMCellKind::ReadOnlyText || k == KTCMCellKind::PostCode
        || k == KTCMCellKind::AddressLine1 || k == KTCMCellKind::Combo;
    return text && identifier != QLatin1String("recordNumber") && identifier != QLatin1String("index")
        ? vp::SortComparison::LocalizedCompare
        : vp::SortComparison::Compare;
}

} // namespace

// The name cells' field editor reports here; the reading itself is written
// with the name (writeBack), so one undo step holds both.
struct KTCMListTableView::AutoRubyDelegate : KTCMAutoRubyDelegate {
    void autoRubyTextViewObjectDidBecomeEmpty(KTCMAutoRubyTextView *, QObject *) override {}
};

KTCMListTableView::KTCMListTableView(KTCMContactListHost *host, KTCMContactListSectionManager *sectionManager,
                                     QWidget *parent)
    : QObject(parent), m_host(host), m_sections(sectionManager), m_dragData(std::make_unique<KTCMContactDragData>(this)),
      m_sortDescriptorFactory(std::make_unique<KTCMSortDescriptorFactory>()),
      m_postal(std::make_unique<KTCMContactListPostalLookUp>(*this)),
      m_drops(std::make_unique<KTCMContactListDrops>(*this))
{
    m_pane = new QWidget(parent);
    m_pane->setObjectName(u"ContactListPane"_qs);
    auto *layout = new QHBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_index = new KTCMIndexStrip(m_pane);
    m_outline = new KTCMTableView(m_pane);
    layout->addWidget(m_index);
    layout->addWidget(m_outline, 1);
    m_model = new KTCMContactListModel(this);
    m_delegate = new KTCMListCellDelegate(this);
    m_outline->setModel(m_model);
    m_outline->setItemDelegate(m_delegate);
    m_history = std::make_unique<KTCMContactListHistoryDataSource>(host->managedObjectContext());
    m_model->setHistoryDataSource(m_history.get());
    m_model->setHistoryEditor([this](ContactXMLItem *c, vp::ManagedObject *row, const QString &id, const QVariant &v) {
        return writeHistory(c, row, id, v);
    });

    m_model->setTitleProvider([this](const QString &id) { return m_host->itemNameFromIdentifier(id); });
    m_model->setEditor([this](ContactXMLItem *c, const QString &id, const QVariant &v, bool typed) {
        return writeBack(c, id, v, typed);
    });
    m_model->setMimeProvider([this](const QModelIndexList &indexes) {
        QList<ContactXMLItem *> contacts;
        QSet<ContactXMLItem *> seen;
        for (const QModelIndex &i : indexes) {
            KTCMListNode *n = m_model->nodeForIndex(i);
            if (n && n->kind == KTCMListNode::Contact && !seen.contains(n->contact)) {
                seen.insert(n->contact);
                contacts << n->contact;
            }
        }
        return contacts.isEmpty() ? nullptr : mimeDataForContacts(contacts);
    });
    m_model->setDropValidator([this](const QMimeData *data, int row, const QModelIndex &parent) {
        return validateDrop(data, row, parent);
    });
    m_model->setDropHandler([this](const QMimeData *data, Qt::DropAction, int row, const QModelIndex &parent) {
        return acceptDrop(data, parent.isValid() ? -1 : row);
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { pushSelectionToHost(); });
    connect(m_outline->header(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        sortByColumn(m_model->columns().value(section), order == Qt::AscendingOrder);
    });
    connect(m_outline->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_adjustingColumns)
            saveSettings();
    });
    connect(m_outline->header(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!m_adjustingColumns)
            columnDidMove(from, to);
    });
    connect(m_outline->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &p) {
        const int section = m_outline->header()->logicalIndexAt(p);
        const QString id = m_model->columns().value(section);
        // Outside the columns and on the record number: no menu.
        if (section < 0 || id.startsWith(QLatin1String("recordNumber")))
            return;
        m_outline->setFocus(); // ends cell editing
        QMenu menu;
        auto add = [this](QMenu *into, const QString &title, const QString &command,
                                 std::function<void()> perform) {
            QAction *a = into->addAction(title, this, std::move(perform));
            a->setObjectName(command);
            return a;
        };
        add(&menu, u"最適な表示幅を適用"_qs, u"adjustColumnWidth:"_qs, [this, section] { adjustColumnWidth(section); });
        add(&menu, u"すべての項目列に最適な表示幅を適用"_qs, u"adjustAllColumnWidth:"_qs,
            [this] { adjustAllColumnWidth(); });
        menu.addSeparator();
        // The display-item settings are the window's: the command goes up the responder chain.
        QAction *options = add(&menu, u"表示オプション..."_qs, u"atesakiListViewOption:"_qs,
                               [] { vp::CommandRouter::shared().perform(u"atesakiListViewOption:"_qs); });
        // Enabled as the window decides, with its reason when it cannot run.
        options->setEnabled(vp::CommandRouter::shared().validate(u"atesakiListViewOption:"_qs, options) ==
                            vp::CommandResponse::Enabled);
        menu.setToolTipsVisible(true);
        // Greeting columns (not their memos): the marks of the selected
        // contacts, chosen by the identifier's beginning; the New Year columns
        // also offer mourning.
        if (id.startsWith(QLatin1String("greeting")) && !id.contains(QLatin1String("Memo"))) {
            auto startsWithAny = [&id](std::initializer_list<const char *> prefixes) {
                for (const char *prefix : prefixes)
                    if (id.startsWith(QLatin1String(prefix)))
                        return true;
                return false;
            };
            const bool myNY = startsWithAny({"greetingSentCardNY", "greetingSentMailNY"});
            const bool yourNY = !myNY && startsWithAny({"greetingReceivedCardNY", "greetingReceivedMailNY"});
            const bool sent = myNY || (!yourNY && id.startsWith(QLatin1String("greetingSent")));
            const bool received = yourNY || (!sent && id.startsWith(QLatin1String("greetingReceived")));
            if (sent || received) {
                menu.addSeparator();
                QMenu *marks = menu.addMenu(u"履歴の設定"_qs);
                if (sent)
                    add(marks, u"”送”に設定"_qs, u"setSelectedRecordsAsSent:"_qs,
                        [this, section] { setSelectedRecordsGreetingMark(section, 2); });
                else
                    add(marks, u"”受”に設定"_qs, u"setSelectedRecordsAsReceived:"_qs,
                        [this, section] { setSelectedRecordsGreetingMark(section, 2); });
                if (myNY || yourNY)
                    add(marks, u"”喪”に設定"_qs, u"setSelectedRecordsAsMourning:"_qs,
                        [this, section] { setSelectedRecordsGreetingMark(section, 3); });
                add(marks, u"空白に設定"_qs, u"setSelectedRecordsAsBlank:"_qs,
                    [this, section] { setSelectedRecordsGreetingMark(section, 1); });
            }
        }
        menu.exec(m_outline->header()->mapToGlobal(p));
    });
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex at = m_outline->indexAt(p);
        // Section header rows and the empty area below the rows have no menu.
        const KTCMListNode *node = at.isValid() ? m_model->nodeForIndex(at) : nullptr;
        if (!node || (node->kind != KTCMListNode::Contact && node->kind != KTCMListNode::History))
            return;
        QMenu menu;
        KTCMContactRowMenu::Commands commands;
        commands.cut = [this] { cut(); };
        commands.copy = [this] { copy(); };
        commands.paste = [this] { paste(); };
        commands.remove = [this] { deleteCommand(); };
        commands.selectAll = [this] { selectContacts(displayedContacts()); };
        commands.setPrintStatus = [this](qint64 status) { setPrintStatusOfSelection(int(status)); };
        commands.hasSelection = !selectedContacts().isEmpty();
        commands.canPaste = canPaste();
        commands.hasContacts = !m_host->arrangedContacts().isEmpty();
        KTCMContactRowMenu::addEntries(menu, this, commands);
        const auto kind = KTCMCellKind(at.data(KTCMContactListModel::CellKindRole).toInt());
        if (at.isValid() && kind == KTCMCellKind::Combo) {
            menu.addSeparator();
            QMenu *labels = menu.addMenu(u"ラベル"_qs);
            if (!setupLabelMenu(labels, at))
                labels->setEnabled(false);
        }
        if (at.isValid() && (kind == KTCMCellKind::PostCode || kind == KTCMCellKind::AddressLine1)) {
            menu.addSeparator();
            menu.addAction(kind == KTCMCellKind::PostCode ? u"郵便番号から住所を入力"_qs : u"住所から郵便番号を入力"_qs,
                           this, [this, at] { lookUpPostalCode(at, false); });
        }
        menu.exec(m_outline->viewport()->mapToGlobal(p));
    });
    connect(m_outline, &KTCMTableView::deleteRequested, this, [this] { deleteCommand(); });
    connect(m_outline, &KTCMTableView::doubleClickedOutsideRows, this, [this] { addContact(); });
    // Return goes on to the next cell (queued: the edit is written first).
    connect(m_outline, &KTCMTableView::editEndedByReturn, this, [this](const QModelIndex &cell) {
        const KTCMListNode *n = m_model->nodeForIndex(cell);
        if (!n || n->kind != KTCMListNode::Contact)
            return;
        QPointer<KTCMListTableView> self(this);
        ContactXMLItem *contact = n->contact;
        const QString id = m_model->columns().value(cell.column());
        QMetaObject::invokeMethod(this, [self, contact, id] {
            // Only a contact the list still shows (it may have gone meanwhile).
            if (self && self->displayedContacts().contains(contact))
                self->editNextCellAfterReturn(contact, id);
        }, Qt::QueuedConnection);
    });
    // Postal-code and address cells look up beside a shown partner column;
    // slot cells open their label menu.
    m_delegate->setCellButton(
        [this](const QModelIndex &cell) {
            if (m_model->nodeForIndex(cell)->kind != KTCMListNode::Contact)
                return false;
            const auto kind = KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt());
            return kind == KTCMCellKind::Combo || hasLookUpPartnerColumn(m_model->columns().value(cell.column()));
        },
        [this](const QModelIndex &cell) {
            if (KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt()) != KTCMCellKind::Combo) {
                lookUpPostalCode(cell, false);
                return;
            }
            QMenu menu;
            menu.setTitle(u"ContactItemDeviceMenu"_qs);
            if (!setupLabelMenu(&menu, cell))
                return;
            const QRect at = KTCMListCellDelegate::cellButtonRect(m_outline->visualRect(cell));
            menu.exec(m_outline->viewport()->mapToGlobal(at.bottomLeft()));
        });
    // Tab or Back-tab out of a postal-code cell looks the address up
    // ("KTInputSettings" "ListWindowSettings" "AutoPostCode").
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                const QModelIndex cell = m_delegate->lastEditedIndex();
                const auto kind = KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt());
                const bool tabbed =
                    hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
                auto *line = qobject_cast<QLineEdit *>(editor);
                if (m_postal->autoPostCode() && tabbed && kind == KTCMCellKind::PostCode && line && line->text().size() > 2)
                    lookUpPostalCode(cell, false, line->text());
            });
    {
        m_autoRuby = new KTCMAutoRubyTextView(this);
        m_autoRubyDelegate = std::make_unique<AutoRubyDelegate>();
        m_delegate->setEditorCreated([this](QLineEdit *line, const QModelIndex &index) {
            const QString id = index.data(KTCMContactListModel::IdentifierRole).toString();
            if (!m_autoRubyEnabled || !KTCMAutoRubyTextView::listTableColumnIdentifiers().contains(id))
                return;
            m_autoRuby->clearBuffer();
            m_autoRuby->clearPreBuffer();
            m_autoRuby->setUndoManager(m_host->undoManager());
            m_autoRuby->setClient(line, line, m_autoRubyDelegate.get());
        });
    }
    // The window giving up the keyboard gives the user's input source back.
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow *now) {
        QWidget *window = m_outline->window();
        if (window && window->windowHandle() && now != window->windowHandle() && m_outline->isVisible())
            m_delegate->listWindowDidResignKey();
    });
    readSettings();
    m_settingObserver = vp::NotificationCenter::defaultCenter().addObserver(
        this, u"KTCMSettingDidChange"_qs, nullptr, [this](const vp::Notification &) { readSettings(); });
    m_tagObserver = vp::ScopedObserver(u"KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"_qs,
                                       host->document(), [this](const vp::Notification &n) {
                                           operationHelperDidRemoveContactsFromTag(n.userInfo);
                                       });
    connect(m_index, &KTCMIndexStrip::indexChosen, this, [this](const QString &l) { scrollToIndexLetter(l); });
    addAllTypeColumn();
}

KTCMListTableView::~KTCMListTableView()
{
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->removeAllActionsWithTarget(this);
    vp::NotificationCenter::defaultCenter().removeObserver(this);
}

void KTCMListTableView::readSettings()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(u"KTInputSettings"_qs);
    const QVariantMap list = input.value(u"ListWindowSettings"_qs).toMap();
    m_postal->setAutoPostCode(list.value(u"AutoPostCode"_qs).toBool());
    m_delegate->setAutoControlIME(list.value(u"AutoIME"_qs).toBool());
    m_autoRubyEnabled = KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults();
    m_outline->setFont(KTFontUtil::qtFontWithListFontSetting(m_outline->font()));
    const int size = input.value(u"ListFontSize"_qs).toInt();
    settingUpdate(size > 0 && size < 100 ? size : 13);
}

QString KTCMListTableView::viewModeIdentifier() const
{
    return KTCMContactListOperationHelper::viewModeSortKeyNameWithviewType(m_host->viewType());
}

QList<vp::SortDescriptor> KTCMListTableView::listSortDescriptors() const
{
    std::optional<QList<vp::SortDescriptor>> stored;
    if (ContactXML *root = rootOf(m_host->managedObjectContext()))
        stored = root->sortDescriptorsForKey(viewModeIdentifier());
    if (!stored || stored->isEmpty())
        stored = QList<vp::SortDescriptor> {
            vp::SortDescriptor(u"lastNamePronunciation"_qs, true, vp::SortComparison::LocalizedCompare)};
    return KTCMListSortOrder::sortDescriptors(stored).value_or(QList<vp::SortDescriptor> {});
}

QStringList KTCMListTableView::currentDispItems() const
{
    QStringList ids;
    if (ContactXML *root = rootOf(m_host->managedObjectContext())) {
        // Reading the lists may store the default ones: no undo step for that.
        KTCMPerformWithoutUndo(m_host->managedObjectContext(), [&] {
            if (auto stored = root->displayItemsForKey(viewModeIdentifier()))
                ids = *stored;
            else
                ids = root->defaultDisplayItemList().value(viewModeIdentifier()).toStringList();
        });
    }
    return ids;
}

void KTCMListTableView::addAllTypeColumn()
{
    QStringList ids = GroupInfItem::columnIdentifiersFromItemListIsDisplayFax(currentDispItems(),
                                                                             m_host->isDisplaysFaxWithPhone());
    // The record number and the duplicate name are always there, the first never seen.
    for (const char *fixed : {"index", "recordNumber", "duplicateName"})
        ids.removeAll(QString::fromLatin1(fixed));
    ids = QStringList {u"index"_qs, u"recordNumber"_qs, u"duplicateName"_qs} + ids;
    m_model->setColumns(ids);
    QHeaderView *h = m_outline->header();
    {
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        for (int c = 0; c < h->count(); ++c)
            if (h->visualIndex(c) != c)
                h->moveSection(h->visualIndex(c), c);
        h->setSectionHidden(1, true);
    }
    applyColumnWidths();
    synchronizeColumnVisibilityWithSelectedGroup();
}

void KTCMListTableView::setColumnSetType(int type)
{
    static const QStringList address = {u"lastName"_qs, u"firstName"_qs, u"lastNamePronunciation"_qs,
                                        u"firstNamePronunciation"_qs, u"organizationName"_qs,
                                        u"organizationNamePronunciation"_qs, u"departmentLine1"_qs,
                                        u"departmentLine2"_qs, u"jobTitle"_qs};
    static const QStringList names = address.mid(0, 4);
    QStringList set;
    switch (type) {
    case 0:
        addAllTypeColumn();
        reload();
        return;
    case 1:
        set = address;
        break;
    case 2:
        set = names + QStringList {u"homePostCode"_qs, u"homeAddressLine1"_qs, u"homeAddressLine2"_qs,
                                   u"homeAddressLine3"_qs, u"dateOfBirth"_qs};
        break;
    case 3:
        set = address + QStringList {u"officePostCode"_qs, u"officeAddressLine1"_qs, u"officeAddressLine2"_qs,
                                     u"officeAddressLine3"_qs};
        break;
    default:
        return;
    }
    m_model->setColumns(QStringList {u"index"_qs, u"recordNumber"_qs, u"duplicateName"_qs} + set);
    {
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        m_outline->header()->setSectionHidden(1, true);
    }
    applyColumnWidths();
    synchronizeColumnVisibilityWithSelectedGroup();
    reload();
}

void KTCMListTableView::synchronizeColumnVisibilityWithSelectedGroup()
{
    const int column = int(m_model->columns().indexOf(u"duplicateName"_qs));
    if (column < 0)
        return;
    GroupInfItem *group = m_host->selectedGroup();
    const bool duplicates =
        group && KTCMGroupListUtil::divisionOfSystemGroup(group) == KTCMGroupListUtil::Duplicates;
    QHeaderView *h = m_outline->header();
    const QScopedValueRollback adjusting(m_adjustingColumns, true);
    if (h->isSectionHidden(column) == duplicates)
        h->setSectionHidden(column, !duplicates);
    // Right after the number, where the duplicates are compared.
    if (duplicates && h->visualIndex(column) != 1)
        h->moveSection(h->visualIndex(column), 1);
}

void KTCMListTableView::applyColumnWidths()
{
    const QMap<QString, int> stored = m_host->columnWidths();
    const QStringList &ids = m_model->columns();
    const QScopedValueRollback adjusting(m_adjustingColumns, true);
    for (int c = 0; c < ids.size(); ++c) {
        const int w = stored.value(ids[c], KTCMContactListColumns::columnInfo(ids[c]).defaultWidth);
        m_outline->setColumnWidth(c, w);
    }
}

void KTCMListTableView::saveSettings()
{
    QMap<QString, int> widths = m_host->columnWidths();
    const QStringList &ids = m_model->columns();
    for (int c = 0; c < ids.size(); ++c)
        widths.insert(ids[c], m_outline->columnWidth(c));
    m_host->setColumnWidths(widths);
}

void KTCMListTableView::columnDidMove(int from, int to)
{
    // One undo step moves the column back (and redo forward again); the
    // stored order follows through the book's own undo of it.
    if (vp::UndoManager *undo = m_host->undoManager()) {
        undo->beginUndoGrouping();
        undo->setActionName(u"Move"_qs);
        registerColumnMove(to, from);
    }
    // The columns but "index", in their shown order, become the view mode's list.
    QStringList order;
    QHeaderView *h = m_outline->header();
    for (int v = 0; v < h->count(); ++v) {
        const QString id = m_model->columns().value(h->logicalIndex(v));
        if (id != QLatin1String("index"))
            order << id;
    }
    if (ContactXML *root = rootOf(m_host->managedObjectContext()))
        root->setDisplayItemsForKey(order, viewModeIdentifier());
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->endUndoGrouping();
    saveSettings();
}

void KTCMListTableView::registerColumnMove(int from, int to)
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo)
        return;
    undo->registerUndo(this, [this, from, to] {
        registerColumnMove(to, from);
        const QScopedValueRollback adjusting(m_adjustingColumns, true);
        m_outline->header()->moveSection(from, to);
    });
}

int KTCMListTableView::appropriateColumnWidth(int column) const
{
    const QString id = m_model->columns().value(column);
    QStringList values;
    for (ContactXMLItem *c : displayedContacts())
        values << KTCMListColumnFitting::valuesOfContact(c, id, m_model->cellContext());
    return KTCMListColumnFitting::appropriateColumnWidth(
        id, m_model->headerData(column, Qt::Horizontal).toString(), QFontMetrics(m_outline->font()),
        QFontMetrics(m_outline->header()->font()), values);
}

void KTCMListTableView::adjustColumnWidth(int column)
{
    if (column < 0 || column >= m_model->columnCount() || m_outline->header()->isSectionHidden(column))
        return;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    setColumnWidthUndoably(column, appropriateColumnWidth(column));
    if (undo) {
        undo->setActionName(u"Resize"_qs);
        undo->endUndoGrouping();
    }
}

void KTCMListTableView::adjustAllColumnWidth()
{
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_outline->header()->isSectionHidden(c))
            setColumnWidthUndoably(c, appropriateColumnWidth(c));
    if (undo) {
        undo->setActionName(u"Resize"_qs);
        undo->endUndoGrouping();
    }
}

void KTCMListTableView::setColumnWidthUndoably(int column, int width)
{
    const int old = m_outline->columnWidth(column);
    if (old == width)
        return;
    m_outline->setColumnWidth(column, width);
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->registerUndo(this, [this, column, old] { setColumnWidthUndoably(column, old); });
}

void KTCMListTableView::reload()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context)
        return;
    context->processPendingChanges();
    if (m_rebuildEnabled) {
        const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
        refreshCellContext();
        const auto descriptors = KTCMListSortOrder::withoutSectionPriority(listSortDescriptors());
        // The entries first: a sort by a history column reads each contact's first entry.
        m_history->setHistoryType(m_host->viewType());
        // The entries the shown history view's stored filter keeps.
        const auto filter = KTCMEventFilters::eventFilterByHistoryType(rootOf(context), m_host->viewType());
        m_history->setEventFilterPredicate(filter && filter->isSetPredicate()
                                               ? filter->historyPredicate().value_or(vp::Predicate())
                                               : vp::Predicate());
        m_history->rebuildHistoryCache(arranged, descriptors);
        KTCMListTree tree = m_sections->contentsUsingPredicateInContacts(toVector(arranged), descriptors, false);
        // In the event views every contact's further entries are rows under it.
        if (m_history->needsShowHistory())
            addHistoryRows(*tree);
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*tree);
        QHash<const ContactXMLItem *, int> positions;
        std::vector<ContactXMLItem *> order;
        tree->collectContacts(order);
        for (size_t i = 0; i < order.size(); ++i)
            positions.insert(order[i], int(i));
        m_model->setPositions(positions);
        m_model->setTree(std::move(tree));
    } else {
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*m_model->root());
        m_model->refreshValues();
    }
    m_outline->decorateSections();
    applyColumnWidths();
    synchronizeColumnVisibilityWithSelectedGroup();
    updateSortIndicator();
    dropHiddenContactsFromHostSelection();
    updateIndexView();
    emit reloaded();
}

void KTCMListTableView::refreshCellContext()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    KTCMCellContext ctx;
    ctx.locationTypes = KTCMContactDefaults::locationType();
    if (ctx.locationTypes.size() < 3)
        ctx.locationTypes = KTCMCellContext().locationTypes;
    const QStringList blood = KTCMContactDefaults::infoValueForKey(u"BloodType"_qs);
    if (!blood.isEmpty())
        ctx.bloodTypes = blood;
    ctx.folders = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, context);
    ctx.unclassified = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, context);
    m_model->setCellContext(ctx);
}

void KTCMListTableView::removeFromTree(const QSet<const ContactXMLItem *> &gone)
{
    m_model->editTree([&](KTCMListNode &root) {
        KTCMContactListOperationHelper::removeContactsFromSections(gone, root);
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(root);
    });
    QHash<const ContactXMLItem *, int> positions;
    const QList<ContactXMLItem *> shown = displayedContacts();
    for (qsizetype i = 0; i < shown.size(); ++i)
        positions.insert(shown[i], int(i));
    m_model->setPositions(positions);
    m_outline->decorateSections();
    applyColumnWidths();
    dropHiddenContactsFromHostSelection();
    updateIndexView();
}

void KTCMListTableView::contactDataDidUpdate(const QVariantMap &change)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context)
        return;
    const auto objects = [&change](const char *key) {
        QList<vp::ManagedObject *> out;
        for (const QVariant &v : change.value(QString::fromLatin1(key)).toList())
            if (auto *o = v.value<vp::ManagedObject *>())
                out << o;
        return out;
    };
    const QList<vp::ManagedObject *> inserted = objects(vp::InsertedObjectsKey);
    const QList<vp::ManagedObject *> deleted = objects(vp::DeletedObjectsKey);
    const QList<vp::ManagedObject *> updated = objects(vp::UpdatedObjectsKey);
    // The folder pop-ups list the book's folders.
    for (const auto *list : {&inserted, &deleted, &updated})
        if (std::any_of(list->begin(), list->end(), [](vp::ManagedObject *o) { return dynamic_cast<GroupInfItem *>(o); }))
            refreshCellContext();
    if (inserted.isEmpty() && deleted.isEmpty()) {
        m_model->refreshValues();
        return;
    }
    // Rows of deleted history entries, or contacts the list does not hold
    // yet, need the list built again.
    const QSet<const vp::ManagedObject *> deletedSet(deleted.begin(), deleted.end());
    bool rebuild = !inserted.isEmpty();
    std::function<void(const KTCMListNode &)> scan = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::History && deletedSet.contains(child->historyItem))
                rebuild = true;
            scan(*child);
        }
    };
    if (!rebuild)
        scan(*m_model->root());
    const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
    const QList<ContactXMLItem *> shown = displayedContacts();
    QSet<const ContactXMLItem *> notShown(arranged.begin(), arranged.end());
    notShown.subtract(QSet<const ContactXMLItem *>(shown.begin(), shown.end()));
    if (!notShown.isEmpty())
        rebuild = true;
    if (rebuild) {
        reload();
        return;
    }
    QSet<const ContactXMLItem *> gone;
    const QSet<const ContactXMLItem *> stillArranged(arranged.begin(), arranged.end());
    for (ContactXMLItem *c : shown)
        if (!stillArranged.contains(c) || c->isDeleted())
            gone.insert(c);
    if (gone.isEmpty())
        m_model->refreshValues();
    else
        removeFromTree(gone);
}

void KTCMListTableView::operationHelperDidRemoveContactsFromTag(const QVariantMap &info)
{
    GroupInfItem *group = m_host->selectedGroup();
    if (!group || info.value(u"groupID"_qs).toLongLong() != qint64(group->groupIDValue()))
        return;
    QSet<const ContactXMLItem *> gone;
    for (const QVariant &v : info.value(u"contacts"_qs).toList())
        if (auto *c = dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>()))
            gone.insert(c);
    // The selection stays at the positions it had.
    const QList<ContactXMLItem *> before = displayedContacts();
    QList<qsizetype> positions;
    for (ContactXMLItem *c : selectedContacts())
        positions << before.indexOf(c);
    removeFromTree(gone);
    const QList<ContactXMLItem *> after = displayedContacts();
    QList<ContactXMLItem *> reselect;
    for (qsizetype p : positions)
        if (p >= 0 && p < after.size())
            reselect << after[p];
    selectContacts(reselect);
}

void KTCMListTableView::updateSortIndicator()
{
    QHeaderView *h = m_outline->header();
    QSignalBlocker block(h);
    for (const vp::SortDescriptor &d : KTCMListSortOrder::withoutSectionPriority(listSortDescriptors())) {
        QString id = d.key();
        if (id.startsWith(QLatin1String("historyItem.")))
            id = id.mid(12);
        const int column = int(m_model->columns().indexOf(id));
        h->setSortIndicator(column, d.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    h->setSortIndicator(-1, Qt::AscendingOrder);
}

void KTCMListTableView::sortByColumn(const QString &identifier, bool ascending)
{
    if (identifier == QLatin1String("index") || identifier == QLatin1String("recordNumber")
        || !KTCMContactListColumns::hasSortPrototype(identifier)) {
        updateSortIndicator(); // a column without a sort order keeps the present one
        return;
    }
    const vp::SortDescriptor *prototype = sortPrototype(identifier);
    const auto canonical = KTCMListSortOrder::sortDescriptors(
        QList<vp::SortDescriptor> {ascending ? *prototype : prototype->reversedSortDescriptor()});
    if (ContactXML *root = rootOf(m_host->managedObjectContext()); root && canonical) {
        vp::UndoManager *undo = m_host->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        root->setSortDescriptorsForKey(*canonical, viewModeIdentifier());
        if (undo)
            undo->endUndoGrouping();
    }
    reload();
}

const vp::SortDescriptor *KTCMListTableView::sortPrototype(const QString &identifier)
{
    auto key = m_sortKeys.find(identifier);
    if (key == m_sortKeys.end())
        key = m_sortKeys.insert(identifier, KTCMContactListColumns::sortKeyForIdentifier(identifier));
    const bool text = comparisonFor(identifier) == vp::SortComparison::LocalizedCompare;
    return m_sortDescriptorFactory->retainedDescriptorWithKeyAscendingSelector(
        key.value(), true, text ? QStringLiteral("localizedCompare:") : QStringLiteral("compare:"));
}

QList<ContactXMLItem *> KTCMListTableView::displayedContacts() const
{
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    return QList<ContactXMLItem *>(order.begin(), order.end());
}

QList<ContactXMLItem *> KTCMListTableView::selectedContacts() const
{
    QList<ContactXMLItem *> out;
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    QSet<ContactXMLItem *> chosen;
    for (const QModelIndex &i : rows) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::Contact)
            chosen.insert(n->contact);
    }
    // In display order.
    for (ContactXMLItem *c : displayedContacts()) {
        if (chosen.contains(c))
            out << c;
    }
    return out;
}

void KTCMListTableView::selectContacts(const QList<ContactXMLItem *> &contacts)
{
    m_pushingSelection = true;
    QItemSelection selection;
    QModelIndex last;
    for (ContactXMLItem *c : contacts) {
        const QModelIndex i = m_model->indexForContact(c);
        if (!i.isValid())
            continue; // no longer shown
        selection.select(i, m_model->index(i.row(), m_model->columnCount() - 1, i.parent()));
        last = i;
    }
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (last.isValid()) {
        m_outline->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        m_outline->scrollTo(last);
    }
    m_pushingSelection = false;
    pushSelectionToHost();
}

QList<QUuid> KTCMListTableView::selectedItemIDs() const
{
    QList<QUuid> out;
    for (ContactXMLItem *c : m_host->selectedContacts())
        out << c->uuid();
    return out;
}

void KTCMListTableView::selectItemIDs(const QList<QUuid> &identifiers)
{
    const QSet<QUuid> wanted(identifiers.begin(), identifiers.end());
    QList<ContactXMLItem *> contacts;
    for (ContactXMLItem *c : displayedContacts())
        if (wanted.contains(c->uuid()))
            contacts << c;
    selectContacts(contacts);
}

void KTCMListTableView::syncSelectionFromHost()
{
    selectContacts(m_host->selectedContacts());
}

void KTCMListTableView::addHistoryRows(KTCMListNode &node)
{
    for (auto &child : node.children) {
        if (child->kind != KTCMListNode::Contact) {
            addHistoryRows(*child);
            continue;
        }
        const auto cache = child->contact->historyItemCache();
        if (!cache)
            continue;
        for (qsizetype i = 1; i < cache->size(); ++i) {
            auto row = std::make_unique<KTCMListNode>();
            row->kind = KTCMListNode::History;
            row->contact = child->contact;
            row->historyItem = cache->at(i);
            child->append(std::move(row));
        }
    }
}

QList<vp::ManagedObject *> KTCMListTableView::selectedHistoryItems() const
{
    QList<vp::ManagedObject *> out;
    if (!m_history->needsShowHistory())
        return out;
    QItemSelectionModel *sel = m_outline->selectionModel();
    QSet<const vp::ManagedObject *> seen;
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::Contact) {
                const auto cache = child->contact->historyItemCache();
                if (cache && !cache->isEmpty() && sel->isRowSelected(child->row, m_model->indexForNode(child->parent))
                    && !seen.contains(cache->first())) {
                    seen.insert(cache->first());
                    out << cache->first();
                }
                const QModelIndex parent = m_model->indexForNode(child.get());
                for (const auto &h : child->children) {
                    if (h->kind == KTCMListNode::History && sel->isRowSelected(h->row, parent) && !seen.contains(h->historyItem)) {
                        seen.insert(h->historyItem);
                        out << h->historyItem;
                    }
                }
            } else {
                walk(*child);
            }
        }
    };
    walk(*m_model->root());
    return out;
}

qint64 KTCMListTableView::sumOfAmount() const
{
    return m_history->sumOfAmount(selectedHistoryItems());
}

qint64 KTCMListTableView::sumOfInvitationQuantitiy() const
{
    return m_history->sumOfInvitationQuantity(selectedHistoryItems());
}

QList<vp::ManagedObject *> KTCMListTableView::selectedHistoryRowItems() const
{
    QList<vp::ManagedObject *> out;
    for (const QModelIndex &i : m_outline->selectionModel()->selectedRows()) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::History && !out.contains(n->historyItem))
            out << n->historyItem;
    }
    return out;
}

void KTCMListTableView::widenSelectionToContactTrees()
{
    // A multiple selection holding a contact with some of its history rows
    // takes all of that contact's history rows.
    QItemSelectionModel *sel = m_outline->selectionModel();
    const QModelIndexList rows = sel->selectedRows();
    if (rows.size() < 2)
        return;
    QSet<const KTCMListNode *> selectedNodes;
    for (const QModelIndex &i : rows)
        selectedNodes.insert(m_model->nodeForIndex(i));
    QItemSelection widen;
    for (const KTCMListNode *n : std::as_const(selectedNodes)) {
        const KTCMListNode *contact = n->kind == KTCMListNode::History ? n->parent : n;
        if (!contact || contact->kind != KTCMListNode::Contact || contact->children.empty())
            continue;
        const bool withHistory = n->kind == KTCMListNode::History
            ? selectedNodes.contains(contact)
            : std::any_of(contact->children.begin(), contact->children.end(),
                          [&](const auto &h) { return selectedNodes.contains(h.get()); });
        if (!withHistory)
            continue;
        for (const auto &h : contact->children) {
            if (selectedNodes.contains(h.get()))
                continue;
            const QModelIndex first = m_model->indexForNode(h.get());
            widen.select(first, m_model->index(first.row(), m_model->columnCount() - 1, first.parent()));
        }
    }
    if (!widen.isEmpty()) {
        const QScopedValueRollback pushing(m_pushingSelection, true);
        sel->select(widen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void KTCMListTableView::dropHiddenContactsFromHostSelection()
{
    // The rows kept their selection through the change by themselves; the
    // window's selection loses the contacts the list no longer shows (the
    // list may be idle beside the card, its own selection not the window's).
    const QList<ContactXMLItem *> selected = m_host->selectedContacts();
    const QList<ContactXMLItem *> shown = displayedContacts();
    const QSet<ContactXMLItem *> visible(shown.begin(), shown.end());
    QList<ContactXMLItem *> kept;
    for (ContactXMLItem *c : selected)
        if (visible.contains(c))
            kept << c;
    if (kept.size() != selected.size())
        m_host->setSelectedContacts(kept);
}

void KTCMListTableView::pushSelectionToHost()
{
    if (m_pushingSelection || m_model->isChangingTree())
        return;
    widenSelectionToContactTrees();
    QList<ContactXMLItem *> selected = selectedContacts();
    // A selected history row selects its contact.
    for (const QModelIndex &i : m_outline->selectionModel()->selectedRows()) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::History && !selected.contains(n->contact))
            selected << n->contact;
    }
    if (selected != m_host->selectedContacts())
        m_host->setSelectedContacts(selected);
}

void KTCMListTableView::updateIndexView()
{
    QStringList letters;
    if (m_sections->needIndexView()) {
        for (const auto &s : m_model->root()->children) {
            if (s->kind == KTCMListNode::Section && !s->index.isEmpty())
                letters << s->index;
        }
    }
    m_index->updateSections(letters);
    m_index->setVisible(!letters.isEmpty());
}

void KTCMListTableView::scrollToIndexLetter(const QString &letter)
{
    for (const auto &s : m_model->root()->children) {
        if (s->kind == KTCMListNode::Section && s->index == letter) {
            m_outline->scrollTo(m_model->indexForNode(s.get()), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

bool KTCMListTableView::writeBack(ContactXMLItem *contact, const QString &identifier, const QVariant &value, bool typed)
{
    const QModelIndex cell = m_model->indexForContact(contact, int(m_model->columns().indexOf(identifier)));
    m_lastEditedRow = cell.row();
    m_lastEditedColumn = cell.column();
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    QString error;
    bool changed =
        KTCMContactListCellValues::setObjectValue(contact, identifier, value, m_model->cellContext(), typed, &error);
    // A print-status choice is reported even when it repeats the stored status.
    if (identifier == QLatin1String("printStatus"))
        KTCMPrintStatusUsageReport::send(KTCMPrintStatusUsageReport::functionIDVarnoListPrintStatus(
            KTCMContactListColumns::printStatusForIndex(value.toInt())));
    // A name typed with the input method brings its reading, when the contact has none yet;
    // an emptied name takes its reading with it.
    if (KTCMAutoRubyTextView::listTableColumnIdentifiers().contains(identifier)) {
        const QString rubyKey = KTCMAutoRubyTextView::rubyColumnIdentifierFromColumnIdentifier(identifier);
        if (!rubyKey.isEmpty() && rubyKey != identifier) {
            if (changed && value.toString().isEmpty()) {
                if (!contact->valueForKey(rubyKey).toString().isEmpty()) {
                    contact->setValueForKey(QString(), rubyKey);
                    KTCMContactSearchKeys::updateFilterFieldValue(contact);
                }
            } else if (changed && m_autoRuby && m_autoRuby->client() && !m_autoRuby->buffer().isEmpty()
                       && contact->valueForKey(rubyKey).toString().isEmpty()) {
                contact->setValueForKey(
                    KTCMAutoRubyTextView::validatedStringForColumnIdentifier(m_autoRuby->buffer(), identifier), rubyKey);
                KTCMContactSearchKeys::updateFilterFieldValue(contact);
            }
            if (m_autoRuby)
                m_autoRuby->clearBuffer();
        }
    }
    // A chosen entry of a slot cell moved to the first slot.
    if (undo && changed && !typed && KTCMContactListColumns::columnInfo(identifier).kind == KTCMCellKind::Combo)
        undo->setActionName(u"KTCM UpDown Item's item"_qs);
    if (undo)
        undo->endUndoGrouping();
    m_lastEditedRow = -1;
    m_lastEditedColumn = -1;
    if (!error.isEmpty())
        m_host->presentError(error);
    if (changed) {
        rememberEditedCell(contact, identifier);
        m_host->synchronizeViews();
    }
    return changed;
}

bool KTCMListTableView::writeHistory(ContactXMLItem *contact, vp::ManagedObject *row, const QString &identifier,
                                     const QVariant &value)
{
    if (!contact)
        return false;
    QVariant v = value;
    const QString property = KTCMContactListHistoryDataSource::propertyNameForColumn(identifier);
    if (property == QLatin1String("date")) {
        bool empty = false;
        const QDateTime d = KTCMContactListCellValues::dateFromValue(value, &empty);
        if (!d.isValid() && !empty) {
            // An unreadable date is refused; the stored one stays.
            m_host->presentError(QStringLiteral("日付として読めません: %1").arg(value.toString()));
            return false;
        }
        v = d;
    } else if (property == QLatin1String("amount") || property == QLatin1String("quantity")) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
            m_host->presentError(QStringLiteral("数値として読めません: %1").arg(value.toString()));
            return false;
        }
        v = int(n);
    } else if (property == QLatin1String("sent") || property == QLatin1String("recieved")) {
        v = value.toInt() != 0;
    }
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    const bool changed = identifier.startsWith(QLatin1String("greeting"))
        ? m_history->setGreetingValue(contact, identifier, v)
        : m_history->setObjectValue(identifier, contact, row, v);
    if (undo)
        undo->endUndoGrouping();
    if (changed) {
        rememberEditedCell(contact, identifier);
        m_host->synchronizeViews();
    }
    return changed;
}

bool KTCMListTableView::setSelectedRecordsGreetingMark(int column, int code)
{
    const QString id = m_model->columns().value(column);
    const QStringList states = KTCMContactListHistoryDataSource::greetingStateNames(id);
    const int mark = code - 1;
    if (states.isEmpty() || mark < 0 || mark >= states.size())
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    bool any = false;
    for (ContactXMLItem *c : selectedContacts())
        any = m_history->setGreetingValue(c, id, mark) || any;
    if (undo)
        undo->endUndoGrouping();
    if (any) {
        m_model->refreshValues();
        m_host->synchronizeViews();
    }
    return any;
}

QList<vp::ManagedObject *> KTCMListTableView::addHistoryItemsToSelection()
{
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (contacts.isEmpty() || !m_history->needsShowHistory())
        return {};
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    const QList<vp::ManagedObject *> made = m_history->createNewEventItemsToContacts(contacts);
    if (undo)
        undo->endUndoGrouping();
    reload();
    return made;
}

void KTCMListTableView::putHistoryRows(QMimeData *mime) const
{
    const QList<vp::ManagedObject *> items = selectedHistoryItems();
    if (items.isEmpty())
        return;
    const QList<ContactXMLItem *> contacts = selectedContacts();
    const QSet<const ContactXMLItem *> copiedContacts(contacts.begin(), contacts.end());
    QHash<QString, QVariantList> byType;
    for (const vp::ManagedObject *item : items) {
        if (!KTCMHistoryItemUtil::isDatedHistoryItem(item))
            continue;
        QVariantMap d = KTCMHistoryItemUtil::dictionaryToCopy(item);
        d.insert(KTCMHistoryItemUtil::ParentCopiedKey,
                 copiedContacts.contains(KTCMHistoryItemUtil::contactOf(item)));
        byType[KTCMHistoryItemUtil::pasteBoardType(item->entity()->name())] << d;
    }
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        vp::Pasteboard::setPropertyList(mime, it.key(), it.value());
}

bool KTCMListTableView::pasteHistoryRows(const QMimeData *data)
{
    const int viewType = m_host->viewType();
    const QString type = KTCMHistoryItemUtil::pasteBoardTypeForViewType(viewType);
    if (type.isEmpty() || !vp::Pasteboard::hasType(data, type))
        return false;
    const QVariant list = vp::Pasteboard::propertyList(data, type);
    const QString entity = KTCMHistoryItemUtil::entityForHistoryType(viewType);
    QList<QVariantMap> dictionaries;
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant &v : list.toList()) {
            if (dictionaries.size() >= MaxPastedHistoryEntries)
                break;
            // Only entries of the view's own kind; the ones that came inside
            // their copied contact arrive with it.
            const QVariantMap d = v.toMap();
            if (v.typeId() != QMetaType::QVariantMap || d.value(KTCMHistoryItemUtil::ClassNameKey).toString() != entity
                || d.value(KTCMHistoryItemUtil::ParentCopiedKey).toBool())
                continue;
            dictionaries << d;
        }
    }
    const QList<ContactXMLItem *> contacts = m_host->selectedContacts();
    if (dictionaries.isEmpty() || contacts.isEmpty())
        return false;
    if (dictionaries.size() * contacts.size() > MaxPastedHistoryItems) {
        m_host->presentError(QStringLiteral("貼り付ける履歴が多すぎます。"));
        return false;
    }
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    QList<vp::ManagedObject *> made;
    for (ContactXMLItem *c : contacts)
        for (const QVariantMap &d : dictionaries)
            if (vp::ManagedObject *item = KTCMHistoryItemUtil::objectFromDictionary(d, c))
                made << item;
    if (undo) {
        undo->setActionName(u"KTCM Paste Item"_qs);
        undo->endUndoGrouping();
    }
    m_history->addNewHistoryItems(made);
    vp::NotificationCenter::defaultCenter().postNotification(u"KTCMHistoryDataDidChanged"_qs, m_host->document());
    return !made.isEmpty();
}

bool KTCMListTableView::deleteHistoryRows(const QList<vp::ManagedObject *> &items)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (items.isEmpty() || !context)
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (vp::ManagedObject *item : items) {
        if (ContactXMLItem *c = KTCMHistoryItemUtil::contactOf(item)) {
            c->deleteHistoryItemFromCache({item});
            c->updateLastUpdate();
        }
        context->deleteObject(item);
    }
    if (undo) {
        undo->setActionName(u"KTCM Del Item's item"_qs);
        undo->endUndoGrouping();
    }
    return true;
}

void KTCMListTableView::returnToCell(const EditedCell &cell)
{
    m_model->refreshValues();
    const int column = int(m_model->columns().indexOf(cell.identifier));
    const QModelIndex i = m_model->indexForContact(cell.contact, std::max(column, 0));
    if (!i.isValid())
        return;
    selectContacts({cell.contact});
    m_outline->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    m_outline->scrollTo(i);
    // Editing resumes in that cell, wherever the contact's row is now.
    if (i.flags() & Qt::ItemIsEditable) {
        m_outline->edit(i);
        if (auto *line = qobject_cast<QLineEdit *>(m_outline->indexWidget(i)))
            line->selectAll();
    }
}

void KTCMListTableView::undo()
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo || !undo->canUndo())
        return;
    // An editor left open would write its old text over the undone value.
    m_outline->abandonEditing();
    // Cell edits are the unnamed steps; named ones (paste, delete, moves) redraw the list.
    const bool cellEdit = undo->undoActionName().isEmpty() && !m_undoCells.isEmpty();
    undo->undo();
    if (cellEdit) {
        const EditedCell cell = m_undoCells.takeLast();
        m_redoCells << cell;
        returnToCell(cell);
    } else {
        reload();
    }
}

void KTCMListTableView::redo()
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo || !undo->canRedo())
        return;
    m_outline->abandonEditing();
    const bool cellEdit = undo->redoActionName().isEmpty() && !m_redoCells.isEmpty();
    undo->redo();
    if (cellEdit) {
        const EditedCell cell = m_redoCells.takeLast();
        m_undoCells << cell;
        returnToCell(cell);
    } else {
        reload();
    }
}


QMimeData *KTCMListTableView::mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const
{
    return m_dragData->mimeDataForContacts(contacts, m_host);
}

void KTCMListTableView::copy()
{
    const QList<ContactXMLItem *> contacts = selectedContacts();
    // Only history rows selected: an empty contact list and the rows.
    if (contacts.isEmpty() && selectedHistoryItems().isEmpty())
        return;
    QMimeData *mime = mimeDataForContacts(contacts);
    putHistoryRows(mime);
    QApplication::clipboard()->setMimeData(mime);
}

void KTCMListTableView::cut()
{
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (contacts.isEmpty()) {
        // History rows alone: copied, then deleted.
        const QList<vp::ManagedObject *> rows = selectedHistoryRowItems();
        if (rows.isEmpty())
            return;
        copy();
        deleteHistoryRows(rows);
        if (vp::UndoManager *undo = m_host->undoManager())
            undo->setActionName(u"KTCM Cut Item"_qs);
        reload();
        return;
    }
    m_outline->setFocus(); // ends cell editing
    GroupInfItem *group = m_host->selectedGroup();
    const bool inTag = group && group->groupTypeIDValue() == GroupInfItem::Tag;
    QMimeData *mime = mimeDataForContacts(contacts);
    putHistoryRows(mime);
    const auto payload = KTCMContactListOperationHelper::copiedContactsData(
        contacts, !inTag, rootOf(m_host->managedObjectContext()), m_host->fileID());
    if (payload.ok())
        vp::Pasteboard::setData(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType), *payload);
    QApplication::clipboard()->setMimeData(mime);
    deleteSelected(inTag ? KTCMContactListOperationHelper::DeleteFromTag : KTCMContactListOperationHelper::DeleteFromBook);
    if (vp::UndoManager *undo = m_host->undoManager())
        undo->setActionName(u"KTCM Cut Item"_qs);
}

bool KTCMListTableView::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    const QString history = KTCMHistoryItemUtil::pasteBoardTypeForViewType(m_host->viewType());
    return vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType))
        || (!history.isEmpty() && vp::Pasteboard::hasType(data, history));
}

bool KTCMListTableView::paste()
{
    return pasteMimeData(QApplication::clipboard()->mimeData());
}

bool KTCMListTableView::pasteMimeData(const QMimeData *data)
{
    if (!data)
        return false;
    // History rows first, onto the selected contacts.
    const bool historyPasted = pasteHistoryRows(data);
    const QByteArray payload = vp::Pasteboard::data(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType));
    if (payload.isEmpty()) {
        if (historyPasted)
            reload();
        return historyPasted;
    }
    const auto result = KTCMContactListOperationHelper::pasteData(payload, KTCMContactListOperationHelper::targetForHost(m_host));
    if (!result.ok()) {
        m_host->presentError(result.error().localizedDescription());
        reload();
        return historyPasted;
    }
    reload();
    if (!result->contacts.isEmpty())
        selectContacts(result->contacts);
    return historyPasted || !result->contacts.isEmpty();
}

void KTCMListTableView::deleteCommand()
{
    m_outline->setFocus(); // ends cell editing
    const QList<ContactXMLItem *> contacts = selectedContacts();
    // History rows alone go without a question.
    if (contacts.isEmpty()) {
        deleteSelected(KTCMContactListOperationHelper::DeleteFromBook);
        return;
    }
    deleteSelected(KTCMContactListOperationHelper::showDeleteConfirmDialog(m_host->selectedGroup(), contacts.size()));
}

void KTCMListTableView::deleteSelected(int deleteType)
{
    const QList<ContactXMLItem *> contacts = selectedContacts();
    if (deleteType == KTCMContactListOperationHelper::DeleteCancel)
        return;
    // Selected history rows of contacts that stay go from the book (not from a tag).
    QList<vp::ManagedObject *> rows;
    if (deleteType == KTCMContactListOperationHelper::DeleteFromBook) {
        const QSet<const ContactXMLItem *> going(contacts.begin(), contacts.end());
        for (vp::ManagedObject *item : selectedHistoryRowItems())
            if (!going.contains(KTCMHistoryItemUtil::contactOf(item)))
                rows << item;
    }
    if (contacts.isEmpty()) {
        const QList<HistoryRowToSelect> after = historySelectionAfterDeletion();
        if (!deleteHistoryRows(rows))
            return;
        reload();
        reselectHistoryRows(after);
        return;
    }
    deleteHistoryRows(rows);
    const QList<ContactXMLItem *> before = displayedContacts();
    QList<qsizetype> selectedPositions;
    QSet<qsizetype> deleted;
    for (ContactXMLItem *c : contacts) {
        const qsizetype p = before.indexOf(c);
        selectedPositions << p;
        deleted.insert(p);
    }
    KTCMContactListOperationHelper::deleteContacts(
        contacts, KTCMContactListOperationHelper::DeleteType(deleteType), KTCMContactListOperationHelper::targetForHost(m_host));
    m_host->setSelectedContacts({});
    reload();
    const auto next = KTCMContactListOperationHelper::indexAfterDeletion(selectedPositions, deleted, before.size());
    const QList<ContactXMLItem *> after = displayedContacts();
    if (next && *next < after.size())
        selectContacts({after[*next]});
}

QList<KTCMListTableView::HistoryRowToSelect> KTCMListTableView::historySelectionAfterDeletion() const
{
    // Per contact with selected history rows (the contact itself not
    // selected): the row below its lowest selected one, or, when that was
    // its last, the nearest unselected row above it, at most its own row.
    QList<HistoryRowToSelect> out;
    QItemSelectionModel *sel = m_outline->selectionModel();
    const QList<ContactXMLItem *> shown = displayedContacts();
    for (ContactXMLItem *c : shown) {
        const QModelIndex contactRow = m_model->indexForContact(c);
        const KTCMListNode *node = m_model->nodeForIndex(contactRow);
        if (!contactRow.isValid() || sel->isRowSelected(contactRow.row(), contactRow.parent()))
            continue;
        int lowest = -1;
        for (size_t i = 0; i < node->children.size(); ++i)
            if (sel->isRowSelected(int(i), contactRow))
                lowest = int(i);
        if (lowest < 0)
            continue;
        if (size_t(lowest + 1) < node->children.size()) {
            out << HistoryRowToSelect {c, node->children[size_t(lowest + 1)]->historyItem};
            continue;
        }
        HistoryRowToSelect above {c, nullptr};
        for (int i = lowest - 1; i >= 0; --i) {
            if (!sel->isRowSelected(i, contactRow)) {
                above.historyItem = node->children[size_t(i)]->historyItem;
                break;
            }
        }
        out << above;
    }
    return out;
}

void KTCMListTableView::reselectHistoryRows(const QList<HistoryRowToSelect> &rows)
{
    QItemSelection selection;
    QModelIndex last;
    for (const HistoryRowToSelect &r : rows) {
        QModelIndex at = m_model->indexForContact(r.contact);
        if (at.isValid() && r.historyItem) {
            const KTCMListNode *node = m_model->nodeForIndex(at);
            for (const auto &h : node->children)
                if (h->historyItem == r.historyItem)
                    at = m_model->indexForNode(h.get());
        }
        if (!at.isValid())
            continue;
        selection.select(at, m_model->index(at.row(), m_model->columnCount() - 1, at.parent()));
        last = at;
    }
    if (selection.isEmpty())
        return;
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_outline->scrollTo(last);
}

ContactXMLItem *KTCMListTableView::addContactWithoutEditing()
{
    m_outline->setFocus(); // ends cell editing
    if (KTCMContactListOperationHelper::needsResetSelectedGroupWhenAddingContact(m_host->selectedGroup()))
        m_host->selectAllContactsGroup();
    vp::Error error;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    m_host->disableEventFilter();
    ContactXMLItem *c =
        KTCMContactListOperationHelper::addContact(KTCMContactListOperationHelper::targetForHost(m_host), &error);
    if (undo)
        undo->endUndoGrouping();
    if (!c) {
        if (!error.localizedDescription().isEmpty())
            m_host->presentError(error.localizedDescription());
        return nullptr;
    }
    reload();
    selectContacts({c});
    return c;
}

ContactXMLItem *KTCMListTableView::addContact()
{
    ContactXMLItem *c = addContactWithoutEditing();
    if (c)
        beginEditingFirstEditableCell(c);
    return c;
}

QModelIndex KTCMListTableView::nextEditableCell(const QModelIndex &row, int afterVisual) const
{
    QHeaderView *h = m_outline->header();
    for (int v = afterVisual + 1; v < h->count(); ++v) {
        const int column = h->logicalIndex(v);
        if (h->isSectionHidden(column))
            continue;
        const QModelIndex cell = m_model->index(row.row(), column, row.parent());
        const auto kind = KTCMCellKind(cell.data(KTCMContactListModel::CellKindRole).toInt());
        const bool text = kind == KTCMCellKind::Text || kind == KTCMCellKind::PostCode
            || kind == KTCMCellKind::AddressLine1 || kind == KTCMCellKind::Combo || kind == KTCMCellKind::Date;
        if (text && (cell.flags() & Qt::ItemIsEditable))
            return cell;
    }
    return {};
}

void KTCMListTableView::editCell(const QModelIndex &cell)
{
    m_outline->scrollTo(cell);
    m_outline->setFocus();
    m_outline->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    m_outline->edit(cell);
    // The editor opens with its text selected, ready to be typed over.
    if (auto *line = qobject_cast<QLineEdit *>(m_outline->indexWidget(cell)))
        line->selectAll();
}

bool KTCMListTableView::beginEditingFirstEditableCell(ContactXMLItem *contact)
{
    const QModelIndex cell = nextEditableCell(m_model->indexForContact(contact), -1);
    if (!cell.isValid())
        return false;
    editCell(cell);
    return true;
}

void KTCMListTableView::editNextCellAfterReturn(ContactXMLItem *contact, const QString &identifier)
{
    // The list may have been rebuilt by the edit: find the cell again.
    const QModelIndex row = m_model->indexForContact(contact);
    const int column = int(m_model->columns().indexOf(identifier));
    if (!row.isValid() || column < 0)
        return;
    if (const QModelIndex next = nextEditableCell(row, m_outline->header()->visualIndex(column)); next.isValid()) {
        editCell(next);
        return;
    }
    // The next contact's first cell; after the last contact a new contact.
    const QList<ContactXMLItem *> shown = displayedContacts();
    const qsizetype at = shown.indexOf(contact);
    if (at >= 0 && at + 1 < shown.size()) {
        selectContacts({shown[at + 1]});
        beginEditingFirstEditableCell(shown[at + 1]);
    } else {
        addContact();
    }
}

bool KTCMListTableView::importVCardBytes(const QByteArray &bytes, const QString &name)
{
    return m_drops->importVCardBytes(bytes, name);
}

bool KTCMListTableView::importVCardText(const QString &text, const QString &name)
{
    return m_drops->importVCardText(text, name);
}

bool KTCMListTableView::dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex)
{
    return m_drops->dragMoveContacts(moved, insertIndex);
}

bool KTCMListTableView::validateDrop(const QMimeData *data, int row, const QModelIndex &parent) const
{
    return m_drops->validateDrop(data, row, parent);
}

bool KTCMListTableView::acceptDrop(const QMimeData *data, int row)
{
    return m_drops->acceptDrop(data, row);
}

bool KTCMListTableView::lookUpPostalCode(const QModelIndex &index, bool silent, const QString &typed)
{
    return m_postal->lookUpPostalCode(index, silent, typed);
}

bool KTCMListTableView::hasLookUpPartnerColumn(const QString &identifier) const
{
    return m_postal->hasLookUpPartnerColumn(identifier);
}

void KTCMListTableView::setAutoPostCode(bool on)
{
    m_postal->setAutoPostCode(on);
}

void KTCMListTableView::rememberEditedCell(ContactXMLItem *contact, const QString &identifier)
{
    m_undoCells << EditedCell {contact, identifier};
    m_redoCells.clear();
}

void KTCMListTableView::requestEdit(ContactXMLItem *contact, const QString &identifier, bool caretAtEnd)
{
    // Carried out once the present edit has ended, as the user would go on.
    QPointer<KTCMListTableView> self(this);
    QTimer::singleShot(m_shiftToEditDelay, this, [self, contact, identifier, caretAtEnd] {
        if (!self || !self->displayedContacts().contains(contact))
            return;
        const QModelIndex cell = self->m_model->indexForContact(contact, int(self->m_model->columns().indexOf(identifier)));
        if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
            return;
        self->selectContacts({contact});
        self->editCell(cell);
        if (auto *line = qobject_cast<QLineEdit *>(self->m_outline->indexWidget(cell)); line && caretAtEnd)
            line->end(false);
    });
}

bool KTCMListTableView::setupLabelMenu(QMenu *menu, const QModelIndex &cell)
{
    if (!menu)
        return false;
    menu->clear();
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    const QString id = m_model->columns().value(cell.column());
    vp::ManagedObject *item = KTCMContactListCellValues::slotItem(n->contact, id, m_model->cellContext());
    const QString kindWord = KTCMContactListCellValues::slotKindWord(item);
    if (kindWord.isEmpty())
        return false;
    const QPersistentModelIndex at(cell);
    KTCMContactItemMenuUtil::setupCustomLabelMenu(
        menu,
        [this, at](QAction *chosen) {
            if (KTCMContactItemMenuUtil::tagOf(chosen) == KTCMContactItemMenuUtil::kCustomLabelTag)
                showCustomLabelSheet(at);
            else
                setFirstSlotLabel(at, chosen->text());
        },
        KTCMContactItemLabels::availableCurrentMenuStrings(m_host->managedObjectContext(), kindWord));
    const QString current = KTCMContactItemLabels::currentLabel(item);
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        a->setCheckable(true);
        a->setChecked(KTCMContactItemMenuUtil::tagOf(a) != KTCMContactItemMenuUtil::kCustomLabelTag
                      && a->text() == current);
    }
    return true;
}

bool KTCMListTableView::setFirstSlotLabel(const QModelIndex &cell, const QString &label)
{
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    ContactXMLItem *contact = n->contact;
    selectContacts({contact});
    return setSlotLabel(contact, m_model->columns().value(cell.column()), label);
}

bool KTCMListTableView::setSlotLabel(ContactXMLItem *contact, const QString &identifier, const QString &label)
{
    vp::ManagedObject *item = KTCMContactListCellValues::slotItem(contact, identifier, m_model->cellContext());
    const QString key = KTCMContactListCellValues::slotLabelKey(item, 1);
    if (key.isEmpty() || label.isEmpty() || item->valueForKey(key).toString() == label)
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    item->setValueForKey(label, key);
    if (undo)
        undo->endUndoGrouping();
    rememberEditedCell(contact, identifier);
    m_model->refreshValues();
    m_host->synchronizeViews();
    return true;
}

bool KTCMListTableView::showCustomLabelSheet(const QModelIndex &cell)
{
    KTCMListNode *n = m_model->nodeForIndex(cell);
    if (!cell.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    const QString id = m_model->columns().value(cell.column());
    if (KTCMContactListCellValues::slotKindWord(
            KTCMContactListCellValues::slotItem(n->contact, id, m_model->cellContext())).isEmpty())
        return false;
    selectContacts({n->contact});
    auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(m_outline);
    // The contact must still be shown when the sheet ends: it is found again
    // among the shown contacts (never dereferenced before).
    const ContactXMLItem *contact = n->contact;
    const QString uniqueID = n->contact->uniqueID();
    QPointer<KTCMListTableView> self(this);
    return sheet && sheet->beginSheetForWindow(m_outline, [this, self, contact, uniqueID, id](int code, const QString &label) {
        if (!self)
            return;
        if (code == 1 && !label.isEmpty()) {
            for (ContactXMLItem *c : displayedContacts()) {
                if (c == contact && c->uniqueID() == uniqueID) {
                    setSlotLabel(c, id, label);
                    break;
                }
            }
        }
        m_host->synchronizeViews();
    });
}

bool KTCMListTableView::setPrintStatusOfSelection(int status)
{
    if (!KTCMContactListOperationHelper::setPrintStatus(selectedContacts(), status, m_host->undoManager()))
        return false;
    m_model->refreshValues();
    m_host->synchronizeViews();
    return true;
}

void KTCMListTableView::settingUpdate(int fontSize)
{
    m_outline->applyFontSize(fontSize);
    m_delegate->setFontSize(fontSize);
    m_model->refreshValues();
    m_outline->doItemsLayout();
}
