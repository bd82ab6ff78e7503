/*
 * Two list views work on item keys: the left one offers the fixed list m_items, the right one
 * holds the chosen columns in output order. Edits go through the output model, whose row signals
 * refresh the left list so that chosen items dim, and end in validate(), which sets the buttons
 * from the lists and selections. setWriteCSVFilePath() loads the choices saved earlier, and run()
 * stores them before it accepts the dialog. The output list has no key twice and none outside
 * m_items, because loading and adding both filter for that.
 */
#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"

#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Classes/Exchange/UI/KTCMCSVItemListModel.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kTopLine = QStringLiteral("CSV_WRITE_TOPLINE");
const QString kDoubleQuote = QStringLiteral("CSV_WRITE_DBLQUOTE");
const QString kItemList = QStringLiteral("CSV_WRITE_ITEMLIST");
} // namespace

KTCMWriteCSVPanel::KTCMWriteCSVPanel(QWidget *parent)
    : QDialog(parent)
    , m_items(KTCSVItemKeys::all())
{
    setObjectName(QStringLiteral("KTCMWriteCSVPanel"));
    setWindowTitle(QStringLiteral("書き出す項目"));
    auto *grid = new QGridLayout(this);
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("SelectFileName"));
    grid->addWidget(m_fileName, 0, 0, 1, 3);
    m_inModel = new KTCMCSVItemListModel(false, this);
    m_outModel = new KTCMCSVItemListModel(true, this);
    // The lambda looks names up through this object when called, so names set later by
    // setCustomNameDict() take effect once the models refresh.
    const auto nameOfKey = [this](const QString &key) { return nameOf(key); };
    m_inModel->setNameOf(nameOfKey);
    m_outModel->setNameOf(nameOfKey);
    // Items already chosen show dimmed in the items offered.
    m_inModel->setDimmed([this](const QString &key) { return m_outModel->keys().contains(key); },
                         palette().color(QPalette::Disabled, QPalette::Text));
    // The offered keys are m_items in the same order and are not edited afterwards. Row r of the
    // left list is therefore m_items[r], which addSelected() and validate() rely on.
    m_inModel->setKeys(m_items);
    m_in = new QListView(this);
    m_in->setObjectName(QStringLiteral("KoumokuIn"));
    m_in->setModel(m_inModel);
    m_in->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_in->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_out = new QListView(this);
    m_out->setObjectName(QStringLiteral("KoumokuOut"));
    m_out->setModel(m_outModel);
    m_out->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(m_in, 1, 0);
    grid->addWidget(m_out, 1, 2);
    auto *middle = new QVBoxLayout;
    auto button = [this, middle](const char *name, const QString &title) {
        auto *b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        middle->addWidget(b);
        return b;
    };
    m_add = button("KoumokuAdd", QStringLiteral("追加 →"));
    m_insert = button("KoumokuInsert", QStringLiteral("挿入 →"));
    m_addAll = button("KoumokuAddAll", QStringLiteral("すべて追加"));
    m_remove = button("KoumokuClear", QStringLiteral("← 削除"));
    m_removeAll = button("KoumokuClearAll", QStringLiteral("すべて削除"));
    m_up = button("UpButton", QStringLiteral("上へ"));
    m_down = button("DownButton", QStringLiteral("下へ"));
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    m_header = new QCheckBox(QStringLiteral("1行目に項目名を書き出す"), this);
    m_header->setObjectName(QStringLiteral("KoumokuRowWriteChk"));
    m_quote = new QCheckBox(QStringLiteral("各項目を \" で囲む"), this);
    m_quote->setObjectName(QStringLiteral("AppendQuotation"));
    // Quoting is on and the title record off until setWriteCSVFilePath() finds saved values.
    m_quote->setChecked(true);
    grid->addWidget(m_header, 2, 0, 1, 3);
    grid->addWidget(m_quote, 3, 0, 1, 3);
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_run = new QPushButton(QStringLiteral("書き出す"), this);
    m_run->setObjectName(QStringLiteral("Run"));
    m_run->setDefault(true);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(m_run);
    grid->addLayout(row, 4, 0, 1, 3);

    connect(m_add, &QPushButton::clicked, this, [this] { addSelected(false); });
    connect(m_insert, &QPushButton::clicked, this, [this] { addSelected(true); });
    connect(m_addAll, &QPushButton::clicked, this, &KTCMWriteCSVPanel::addAll);
    connect(m_remove, &QPushButton::clicked, this, &KTCMWriteCSVPanel::removeSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &KTCMWriteCSVPanel::removeAll);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(m_run, &QPushButton::clicked, this, &KTCMWriteCSVPanel::run);
    // Only this button sets Cancel. Escape and the close box reject the dialog without passing
    // here, so state() is still Open after them.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state = Cancel;
        reject();
    });
    // A view gets its selection model from setModel(), so these connections must follow it; giving
    // a view another model would leave them on the old selection model.
    connect(m_in->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KTCMWriteCSVPanel::validate);
    connect(m_out->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KTCMWriteCSVPanel::validate);
    // What is chosen changes which offered items are dimmed.
    connect(m_outModel, &QAbstractItemModel::rowsInserted, m_inModel, &KTCMCSVItemListModel::refreshAll);
    connect(m_outModel, &QAbstractItemModel::rowsRemoved, m_inModel, &KTCMCSVItemListModel::refreshAll);
    validate();
}

// Refers to the output model's live list, which changes with each edit; copy it to keep a
// particular state.
const QStringList &KTCMWriteCSVPanel::outputItemList() const { return m_outModel->keys(); }

void KTCMWriteCSVPanel::setCustomNameDict(const QHash<QString, QString> &names)
{
    m_customNames = names;
    m_inModel->refreshAll();
    m_outModel->refreshAll();
}

void KTCMWriteCSVPanel::setWriteCSVFilePath(const QString &path)
{
    m_fileName->setText(QFileInfo(path).fileName());
    const vp::UserDefaults &d = vp::UserDefaults::standard();
    // An invalid value means nothing was saved, and the check box keeps its state; a saved 0 is
    // valid and unchecks it.
    if (d.objectForKey(kTopLine).isValid())
        m_header->setChecked(d.objectForKey(kTopLine).toInt() != 0);
    if (d.objectForKey(kDoubleQuote).isValid())
        m_quote->setChecked(d.objectForKey(kDoubleQuote).toInt() != 0);
    if (d.objectForKey(kItemList).isValid()) {
        QStringList output;
        for (const QVariant &v : d.arrayForKey(kItemList)) {
            const QString key = v.toString();
            // A stored list from another version may name keys that are gone.
            if (m_items.contains(key) && !output.contains(key))
                output << key;
        }
        // The saved choice replaces the list as a whole.
        m_outModel->setKeys(output);
        // The connections to the output model cover inserted and removed rows only, so replacing
        // the whole list is followed by an explicit refresh of the dimming.
        m_inModel->refreshAll();
    }
    showOutputRow(0);
}

bool KTCMWriteCSVPanel::isWriteHeaderRec() const
{
    return m_header->isChecked();
}

bool KTCMWriteCSVPanel::isAppendQuotation() const
{
    return m_quote->isChecked();
}

QString KTCMWriteCSVPanel::nameOf(const QString &key) const
{
    // The item's own title is used only when the key is absent from the custom names; a custom
    // name that is present but empty is shown empty.
    return m_customNames.value(key, KTCSVItemKeys::title(key));
}

// Adds the selected offered items at the end or, with insert, below the current output row. With
// output A, B, C and B selected, inserting X gives position 1 + 1 = 2 and the list A, B, X, C.
// With no output row selected, insert puts them at the top.
void KTCMWriteCSVPanel::addSelected(bool insert)
{
    QList<int> rows;
    for (const QModelIndex &i : m_in->selectionModel()->selectedRows())
        rows << i.row();
    // Selected rows need not come in list order; sorting makes rows picked as 7, then 2, go in as
    // 2, 7.
    std::sort(rows.begin(), rows.end());
    // The current index can outlive the selection, so it counts as the insert position only while
    // something is selected.
    const bool outSelected = m_out->selectionModel()->hasSelection();
    const int at = !insert ? int(outputItemList().size()) : outSelected ? m_out->currentIndex().row() + 1 : 0;
    QStringList added;
    for (int r : std::as_const(rows)) {
        const QString key = m_items.value(r);
        // Keys already chosen are skipped one by one, so a mixed selection still adds the rest
        // when this is called directly and not by a button.
        if (key.isEmpty() || outputItemList().contains(key) || added.contains(key))
            continue;
        added << key;
    }
    m_outModel->insertKeys(at, added);
    if (!added.isEmpty())
        showOutputRow(at);
    validate();
}

void KTCMWriteCSVPanel::addAll()
{
    // Appends the missing items in offered order: with A, B, C, D offered and C chosen, the result
    // is C, A, B, D. The selection is tested before the insertion; an existing one is left alone,
    // otherwise the first row is selected.
    const bool noneSelected = !m_out->selectionModel()->hasSelection();
    QStringList added;
    for (const QString &key : std::as_const(m_items))
        if (!outputItemList().contains(key))
            added << key;
    m_outModel->insertKeys(int(outputItemList().size()), added);
    if (noneSelected)
        showOutputRow(0);
    validate();
}

void KTCMWriteCSVPanel::removeSelected()
{
    const int row = m_out->currentIndex().row();
    if (row < 0 || row >= outputItemList().size())
        return;
    m_outModel->removeKey(row);
    // The row number now belongs to the following item, so repeated removal works down the list.
    // Removing row 2 of three gives min(2, 1) = 1, the new last row; after the only item is
    // removed the result is -1, which showOutputRow() ignores.
    showOutputRow(std::min<int>(row, int(outputItemList().size()) - 1));
    validate();
}

void KTCMWriteCSVPanel::removeAll()
{
    m_outModel->removeAllKeys();
    validate();
}

void KTCMWriteCSVPanel::moveSelected(int delta)
{
    const int row = m_out->currentIndex().row(), to = row + delta;
    // The test of row itself is needed: with no current row, -1 + 1 gives the valid target 0.
    if (row < 0 || to < 0 || to >= outputItemList().size())
        return;
    // Reported as a move: the selection goes with the row.
    m_outModel->moveKey(row, to);
    m_out->scrollTo(m_out->currentIndex());
    // The same item stays selected but its row number has changed, so the up and down buttons have
    // to be worked out again.
    validate();
}

void KTCMWriteCSVPanel::run()
{
    // With no columns nothing is saved and the dialog stays open.
    if (outputItemList().isEmpty())
        return;
    vp::UserDefaults &d = vp::UserDefaults::standard();
    d.setInteger(m_header->isChecked() ? 1 : 0, kTopLine);
    d.setInteger(m_quote->isChecked() ? 1 : 0, kDoubleQuote);
    QVariantList list;
    for (const QString &key : outputItemList())
        list << key;
    d.setObject(list, kItemList);
    // Set before accept(), so that code reacting to the closing dialog already finds Run.
    m_state = Run;
    accept();
}

void KTCMWriteCSVPanel::showOutputRow(int row)
{
    if (row < 0 || row >= outputItemList().size())
        return;
    const QModelIndex index = m_outModel->index(row);
    m_out->setCurrentIndex(index);
    m_out->scrollTo(index);
}

void KTCMWriteCSVPanel::validate()
{
    const QList<QModelIndex> selected = m_in->selectionModel()->selectedRows();
    // One already chosen item in the selection is enough to disable both adding buttons.
    bool addable = !selected.isEmpty();
    for (const QModelIndex &i : selected)
        addable = addable && !outputItemList().contains(m_items.value(i.row()));
    m_add->setEnabled(addable);
    m_insert->setEnabled(addable);
    // Comparing sizes is enough because the output list is a subset of m_items without duplicates:
    // equal sizes mean that everything is chosen.
    m_addAll->setEnabled(outputItemList().size() < m_items.size());
    const bool any = !outputItemList().isEmpty();
    const bool outSelected = m_out->selectionModel()->hasSelection();
    m_remove->setEnabled(any && outSelected);
    m_removeAll->setEnabled(any);
    m_run->setEnabled(any);
    // Without a selection the row is -1, which fails both tests below. In a list of three, row 0
    // can only go down and row 2 only up.
    const int row = outSelected ? m_out->currentIndex().row() : -1;
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < outputItemList().size());
}
