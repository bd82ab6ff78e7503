// The contact list controller.
#include "KTCMListTableView.h"

#include "KTCMContactItemLabels.h"
#include "KTCMContactListColumns.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMDragAndDropOperationHelper.h"
#include "KTCMIndexStrip.h"
#include "KTCMListCellDelegate.h"
#include "KTCMListSortOrder.h"
#include "KTCMPrintStatusUsageReport.h"
#include "KTCMTableView.h"
#include "KTCMWithoutUndo.h"

#include "KTCMAutoRubyTextView.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Platform/Foundation/Clock.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "Classes/JapaneseText/PostalLUDic.h"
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

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

constexpr qint64 MaxVCardFileBytes = 64LL * 1024 * 1024;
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
    : QObject(parent), m_host(host), m_sections(sectionManager)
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
    m_model->setDropHandler([this](const QMimeData *data, Qt::DropAction, int row, const QModelIndex &parent) {
        return acceptDrop(data, parent.isValid() ? -1 : row);
    });
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { pushSelectionToHost(); });
    connect(m_outline->header(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        sortByColumn(m_model->columns().value(section), order == Qt::AscendingOrder);
    });
    connect(m_outline->header(), &QHeaderView::sectionResized, this, [this] { saveSettings(); });
    connect(m_outline->header(), &QHeaderView::sectionMoved, this, [this] { columnsDidMove(); });
    connect(m_outline->header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &p) {
        const int section = m_outline->header()->logicalIndexAt(p);
        QMenu menu;
        menu.addAction(u"最適な表示幅を適用"_qs, this, [this, section] { m_outline->resizeColumnToContents(section); });
        menu.addAction(u"すべての項目列に最適な表示幅を適用"_qs, this, [this] {
            for (int c = 0; c < m_model->columnCount(); ++c)
                m_outline->resizeColumnToContents(c);
        });
        // Greeting-mark columns: the marks of the selected contacts.
        const QString id = m_model->columns().value(section);
        const QStringList states = KTCMContactListHistoryDataSource::greetingStateNames(id);
        if (!states.isEmpty()) {
            menu.addSeparator();
            QMenu *marks = menu.addMenu(u"履歴の設定"_qs);
            const bool sent = id.startsWith(QLatin1String("greetingSent"));
            marks->addAction(sent ? u"”送”に設定"_qs : u"”受”に設定"_qs, this,
                             [this, section] { setSelectedRecordsGreetingMark(section, 2); });
            if (states.size() > 2)
                marks->addAction(u"”喪”に設定"_qs, this, [this, section] { setSelectedRecordsGreetingMark(section, 3); });
            marks->addAction(u"空白に設定"_qs, this, [this, section] { setSelectedRecordsGreetingMark(section, 1); });
        }
        if (m_host->viewType() == 0) {
            // The display-item settings are the window's: the command goes up the responder chain.
            menu.addSeparator();
            menu.addAction(u"表示オプション..."_qs, this,
                           [] { vp::CommandRouter::shared().perform(u"atesakiListViewOption:"_qs); });
        }
        menu.exec(m_outline->header()->mapToGlobal(p));
    });
    m_outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex at = m_outline->indexAt(p);
        QMenu menu;
        const bool any = !selectedContacts().isEmpty();
        menu.addAction(u"カット"_qs, this, [this] { cut(); })->setEnabled(any);
        menu.addAction(u"コピー"_qs, this, [this] { copy(); })->setEnabled(any);
        menu.addAction(u"ペースト"_qs, this, [this] { paste(); });
        menu.addAction(u"削除"_qs, this, [this] { deleteSelected(KTCMContactListOperationHelper::DeleteFromBook); })
            ->setEnabled(any);
        menu.addSeparator();
        for (int i = 0; i < 3; ++i) {
            menu.addAction(KTCMContactListColumns::printStatusTitles()[i], this, [this, i] {
                setPrintStatusOfSelection(int(KTCMContactListColumns::printStatusForIndex(i)));
            })->setEnabled(any);
        }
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
    connect(m_outline, &KTCMTableView::deleteRequested, this,
            [this] { deleteSelected(KTCMContactListOperationHelper::DeleteFromBook); });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (m_autoPostCode && hint == QAbstractItemDelegate::EditNextItem)
                    lookUpPostalCode(m_delegate->lastEditedIndex(), false);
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
    readSettings();
    m_settingObserver = vp::NotificationCenter::defaultCenter().addObserver(
        this, u"KTCMSettingDidChange"_qs, nullptr, [this](const vp::Notification &) { readSettings(); });
    connect(m_index, &KTCMIndexStrip::indexChosen, this, [this](const QString &l) { scrollToIndexLetter(l); });
    addAllTypeColumn();
}

KTCMListTableView::~KTCMListTableView()
{
    vp::NotificationCenter::defaultCenter().removeObserver(this);
}

void KTCMListTableView::readSettings()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(u"KTInputSettings"_qs);
    const QVariantMap list = input.value(u"ListWindowSettings"_qs).toMap();
    m_autoPostCode = list.value(u"AutoPostCode"_qs).toBool();
    m_delegate->setAutoControlIME(list.value(u"AutoIME"_qs).toBool());
    m_autoRubyEnabled = KTCMAutoRubyTextView::needsAutoRubyOnListByUserDefaults();
    const QString family = input.value(u"ListFontName"_qs).toString();
    if (!family.isEmpty()) {
        QFont f = m_outline->font();
        f.setFamily(family);
        m_outline->setFont(f);
    }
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

void KTCMListTableView::addAllTypeColumn()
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
    ids.removeAll(u"index"_qs);
    ids.prepend(u"index"_qs);
    m_model->setColumns(ids);
    applyColumnWidths();
}

void KTCMListTableView::applyColumnWidths()
{
    const QMap<QString, int> stored = m_host->columnWidths();
    const QStringList &ids = m_model->columns();
    for (int c = 0; c < ids.size(); ++c) {
        const int w = stored.value(ids[c], KTCMContactListColumns::columnInfo(ids[c]).defaultWidth);
        QSignalBlocker block(m_outline->header());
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

void KTCMListTableView::columnsDidMove()
{
    // The shown order of the columns but "index" becomes the view mode's stored list.
    QStringList order;
    QHeaderView *h = m_outline->header();
    for (int v = 0; v < h->count(); ++v) {
        const QString id = m_model->columns().value(h->logicalIndex(v));
        if (id != QLatin1String("index") && !h->isSectionHidden(h->logicalIndex(v)))
            order << id;
    }
    if (ContactXML *root = rootOf(m_host->managedObjectContext())) {
        vp::UndoManager *undo = m_host->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        root->setDisplayItemsForKey(order, viewModeIdentifier());
        if (undo)
            undo->endUndoGrouping();
    }
    saveSettings();
}

void KTCMListTableView::reload()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context)
        return;
    const QList<ContactXMLItem *> remembered = m_host->selectedContacts();
    context->processPendingChanges();
    if (m_rebuildEnabled) {
        const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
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
        const auto descriptors = KTCMListSortOrder::withoutSectionPriority(listSortDescriptors());
        // The entries first: a sort by a history column reads each contact's first entry.
        m_history->setHistoryType(m_host->viewType());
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
    selectContacts(remembered);
    updateIndexView();
    emit reloaded();
}

void KTCMListTableView::sortByColumn(const QString &identifier, bool ascending)
{
    if (identifier.isEmpty() || identifier == QLatin1String("index"))
        return;
    const QList<ContactXMLItem *> remembered = m_host->selectedContacts();
    const auto canonical =
        KTCMListSortOrder::sortDescriptors(QList<vp::SortDescriptor> {vp::SortDescriptor(identifier, ascending, comparisonFor(identifier))});
    if (ContactXML *root = rootOf(m_host->managedObjectContext()); root && canonical) {
        vp::UndoManager *undo = m_host->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        root->setSortDescriptorsForKey(*canonical, viewModeIdentifier());
        if (undo)
            undo->endUndoGrouping();
    }
    reload();
    selectContacts(remembered);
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

void KTCMListTableView::pushSelectionToHost()
{
    if (m_pushingSelection)
        return;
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
                    contact->updateFilterFieldValue();
                }
            } else if (changed && m_autoRuby && m_autoRuby->client() && !m_autoRuby->buffer().isEmpty()
                       && contact->valueForKey(rubyKey).toString().isEmpty()) {
                contact->setValueForKey(
                    KTCMAutoRubyTextView::validatedStringForColumnIdentifier(m_autoRuby->buffer(), identifier), rubyKey);
                contact->updateFilterFieldValue();
            }
            if (m_autoRuby)
                m_autoRuby->clearBuffer();
        }
    }
    if (undo)
        undo->endUndoGrouping();
    m_lastEditedRow = -1;
    m_lastEditedColumn = -1;
    if (!error.isEmpty())
        m_host->presentError(error);
    if (changed) {
        m_undoCells << EditedCell {contact, identifier};
        m_redoCells.clear();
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
        m_undoCells << EditedCell {contact, identifier};
        m_redoCells.clear();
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
}

void KTCMListTableView::undo()
{
    vp::UndoManager *undo = m_host->undoManager();
    if (!undo || !undo->canUndo())
        return;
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

namespace {
KTCMContactListTarget targetOf(KTCMContactListHost *host)
{
    KTCMContactListTarget t;
    t.context = host->managedObjectContext();
    t.undoManager = host->undoManager();
    t.fileID = host->fileID();
    t.currentGroup = host->selectedGroup();
    t.document = host->document();
    t.arrangedContacts = host->arrangedContacts();
    return t;
}
} // namespace

QMimeData *KTCMListTableView::mimeDataForContacts(const QList<ContactXMLItem *> &contacts) const
{
    auto *mime = new QMimeData;
    const auto payload = KTCMContactListOperationHelper::copiedContactsData(
        contacts, false, rootOf(m_host->managedObjectContext()), m_host->fileID());
    if (payload.ok())
        vp::Pasteboard::setData(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType), *payload);
    // The contacts by identity: a group drop must not depend on the list's row order.
    vp::Pasteboard::setPropertyList(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLIndexType),
                                    KTCMContactIndexPayload::forContacts(contacts));
    // The contacts as one vCard file (lines ending in CRLF) for the file manager.
    QList<const ContactXMLItem *> cards;
    QList<ContactXMLItem *> byNumber = contacts;
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [](ContactXMLItem *a, ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
    for (ContactXMLItem *c : byNumber)
        cards << c;
    const QString text = KTVCardConverter::textFromContacts(cards);
    mime->setData(u"text/vcard"_qs, text.toUtf8());
    mime->setData(u"application/x-varnopellik-contact-list"_qs, QByteArray::number(quintptr(this)));
    auto &dir = const_cast<std::unique_ptr<QTemporaryDir> &>(m_dragDir);
    dir = std::make_unique<QTemporaryDir>();
    if (dir->isValid() && !text.isEmpty()) {
        const QString base = QFileInfo(m_host->displayName()).completeBaseName();
        const QString path = dir->filePath((base.isEmpty() ? u"連絡先"_qs : base) + u".vcf"_qs);
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
            if (file.commit())
                vp::Pasteboard::setFilePaths(mime, {path});
        }
    }
    return mime;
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
    const auto result = KTCMContactListOperationHelper::pasteData(payload, targetOf(m_host));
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
        if (deleteHistoryRows(rows))
            reload();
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
        contacts, KTCMContactListOperationHelper::DeleteType(deleteType), targetOf(m_host));
    m_host->setSelectedContacts({});
    reload();
    const auto next = KTCMContactListOperationHelper::indexAfterDeletion(selectedPositions, deleted, before.size());
    const QList<ContactXMLItem *> after = displayedContacts();
    if (next && *next < after.size())
        selectContacts({after[*next]});
}

ContactXMLItem *KTCMListTableView::addContact()
{
    vp::Error error;
    ContactXMLItem *c = KTCMContactListOperationHelper::addContact(targetOf(m_host), &error);
    if (!c) {
        if (!error.localizedDescription().isEmpty())
            m_host->presentError(error.localizedDescription());
        return nullptr;
    }
    reload();
    selectContacts({c});
    return c;
}

bool KTCMListTableView::importVCardText(const QString &text)
{
    const auto cards = KTVCardParser::parse(text);
    if (!cards.ok()) {
        m_host->presentError(cards.error().localizedDescription());
        return false;
    }
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    const auto count = context->countForFetchRequest(vp::FetchRequest(u"ContactXMLItem"_qs));
    const qsizetype existing = count.ok() ? *count : 0;
    if (!KTCMContactListOperationHelper::canAddContacts(existing, cards->size())) {
        m_host->presentError(QStringLiteral("1 つのアドレス帳に登録できる連絡先は %1 件までです。")
                                 .arg(KTCMContactListOperationHelper::MaxContacts));
        return false;
    }
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    GroupInfItem *group = m_host->selectedGroup();
    int made = 0;
    const auto contacts = KTVCardConverter::contactsFromCards(*cards, [&]() -> ContactXMLItem * {
        ContactXMLItem *c = KTCMContactDefaults::newRecord(context, int(existing) + made++);
        if (c && group && (group->groupTypeIDValue() == GroupInfItem::Tag || group->groupTypeIDValue() == GroupInfItem::Folder))
            KTCMGroupListUtil::assignContactToGroup(c, group);
        KTCMHistoryDataManager::fillHistoryContactXMLItem(c, vp::Clock::now().toLocalTime().date().year());
        return c;
    });
    if (undo) {
        undo->setActionName(u"KTCM Import Item"_qs);
        undo->endUndoGrouping();
    }
    reload();
    selectContacts(contacts);
    return !contacts.isEmpty();
}

bool KTCMListTableView::dragMoveContacts(const QList<ContactXMLItem *> &moved, int insertIndex)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (moved.isEmpty() || !context)
        return false;
    const int viewType = m_host->viewType();
    const QString key = KTCMDragAndDropOperationHelper::sortCustomIndexKeyNameWithMode(viewType);
    QList<ContactXMLItem *> all;
    for (vp::ManagedObject *o : context->fetch(u"ContactXMLItem"_qs))
        all << static_cast<ContactXMLItem *>(o);
    std::stable_sort(all.begin(), all.end(), [&](ContactXMLItem *a, ContactXMLItem *b) {
        return a->valueForKey(key).toLongLong() < b->valueForKey(key).toLongLong();
    });
    const QList<ContactXMLItem *> order =
        KTCMDragAndDropOperationHelper::orderAfterMove(displayedContacts(), moved, insertIndex, all);
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    KTCMContactListOperationHelper::resetCustomIndexInContacts(order, viewType);
    if (ContactXML *root = rootOf(context)) {
        const auto stored = root->sortDescriptorsForKey(viewModeIdentifier()).value_or(QList<vp::SortDescriptor> {});
        root->setSortDescriptorsForKey(
            KTCMDragAndDropOperationHelper::customIndexSortDescriptorWithSortDescriptor(stored, viewType),
            viewModeIdentifier());
    }
    if (undo) {
        undo->setActionName(u"KTCM Drag Move Item"_qs);
        undo->endUndoGrouping();
    }
    reload();
    selectContacts(moved);
    return true;
}

bool KTCMListTableView::acceptDrop(const QMimeData *data, int row)
{
    if (!data)
        return false;
    if (vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType))) {
        // Rows of this very list, dropped between the rows of a list without sections: a move.
        const QByteArray source = data->data(u"application/x-varnopellik-contact-list"_qs);
        const bool fromHere = !source.isEmpty() && source == QByteArray::number(quintptr(this));
        if (fromHere) {
            if (m_sections->sectionMode() != 6 || row < 0)
                return false;
            const auto entries = KTCMContactPayload::decode(
                vp::Pasteboard::data(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)));
            if (!entries.ok())
                return false;
            QHash<QString, ContactXMLItem *> byID;
            for (ContactXMLItem *c : displayedContacts())
                byID.insert(c->uniqueID(), c);
            QList<ContactXMLItem *> moved;
            for (const KTCMContactPayloadEntry &e : *entries) {
                if (ContactXMLItem *c = byID.value(e.attributes.value(u"uniqueID"_qs).toString()))
                    moved << c;
            }
            return dragMoveContacts(moved, row);
        }
        return pasteMimeData(data);
    }
    bool any = false;
    for (const QString &path : vp::Pasteboard::filePaths(data)) {
        if (!path.endsWith(QLatin1String(".vcf")))
            continue;
        QFile file(path);
        if (file.size() > MaxVCardFileBytes) {
            m_host->presentError(QStringLiteral("%1 は大きすぎて読み込めません。").arg(QFileInfo(path).fileName()));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            m_host->presentError(QStringLiteral("%1 を開けません: %2").arg(QFileInfo(path).fileName(), file.errorString()));
            continue;
        }
        any = importVCardText(QString::fromUtf8(file.readAll())) || any;
    }
    if (!any && (data->hasFormat(u"text/vcard"_qs) || data->hasFormat(u"text/x-vcard"_qs))) {
        const QByteArray text = data->hasFormat(u"text/vcard"_qs) ? data->data(u"text/vcard"_qs)
                                                                  : data->data(u"text/x-vcard"_qs);
        if (text.size() <= MaxVCardFileBytes)
            any = importVCardText(QString::fromUtf8(text));
    }
    return any;
}

bool KTCMListTableView::lookUpPostalCode(const QModelIndex &index, bool silent)
{
    KTCMListNode *n = m_model->nodeForIndex(index);
    if (!index.isValid() || !n || n->kind != KTCMListNode::Contact)
        return false;
    ContactXMLItem *c = n->contact;
    const QString id = m_model->columns().value(index.column());
    const QString resolved = KTCMContactListCellValues::resolvedIdentifier(c, id, m_model->cellContext());
    const KTCMCellKind kind = KTCMContactListColumns::columnInfo(id).kind;
    if (resolved.isEmpty() || (kind != KTCMCellKind::PostCode && kind != KTCMCellKind::AddressLine1))
        return false;
    const QString prefix = resolved.left(resolved.indexOf(kind == KTCMCellKind::PostCode ? u"PostCode"_qs : u"AddressLine1"_qs));
    const QString codeKey = prefix + u"PostCode"_qs, addressKey = prefix + u"AddressLine1"_qs;
    LUDic dic;
    QString zip, address, office, sub;
    bool found = false;
    if (kind == KTCMCellKind::PostCode) {
        const QString code = KTCMContactListCellValues::normalizedPostCodeInput(c->valueForKey(codeKey).toString());
        found = dic.lookupZipSilentDicSelZipSelAddrSelOffice(code, silent, 0, &zip, &address, &office) == 0;
    } else {
        found = dic.lookupAddrOfficeZipSilentSelZipSubAddr(c->valueForKey(addressKey).toString(), QString(),
                                                           c->valueForKey(codeKey).toString(), silent, &zip, &sub) > 0;
    }
    if (!found)
        return false;
    vp::UndoManager *undo = m_host->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    bool changed = false;
    if (!zip.isEmpty() && c->valueForKey(codeKey).toString() != zip) {
        c->setValueForKey(zip, codeKey);
        changed = true;
    }
    if (kind == KTCMCellKind::PostCode && !address.isEmpty() && c->valueForKey(addressKey).toString() != address) {
        c->setValueForKey(address, addressKey);
        changed = true;
    }
    if (undo)
        undo->endUndoGrouping();
    if (changed) {
        m_undoCells << EditedCell {c, id};
        m_redoCells.clear();
        m_model->refreshValues();
        m_host->synchronizeViews();
    }
    return changed;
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
    m_undoCells << EditedCell {contact, identifier};
    m_redoCells.clear();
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
