#include "Classes/Exchange/UI/KTCMWriteCSVPanel.h"

#include "Classes/Exchange/KTCSVItemKeys.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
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
    m_in = new QListWidget(this);
    m_in->setObjectName(QStringLiteral("KoumokuIn"));
    m_in->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_out = new QListWidget(this);
    m_out->setObjectName(QStringLiteral("KoumokuOut"));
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
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_state = Cancel;
        reject();
    });
    connect(m_in, &QListWidget::itemSelectionChanged, this, &KTCMWriteCSVPanel::validate);
    connect(m_out, &QListWidget::itemSelectionChanged, this, &KTCMWriteCSVPanel::validate);
    refresh(-1);
}

void KTCMWriteCSVPanel::setCustomNameDict(const QHash<QString, QString> &names)
{
    m_customNames = names;
    refresh(m_out->currentRow());
}

void KTCMWriteCSVPanel::setWriteCSVFilePath(const QString &path)
{
    m_fileName->setText(QFileInfo(path).fileName());
    const vp::UserDefaults &d = vp::UserDefaults::standard();
    if (d.objectForKey(kTopLine).isValid())
        m_header->setChecked(d.objectForKey(kTopLine).toInt() != 0);
    if (d.objectForKey(kDoubleQuote).isValid())
        m_quote->setChecked(d.objectForKey(kDoubleQuote).toInt() != 0);
    if (d.objectForKey(kItemList).isValid()) {
        m_output.clear();
        for (const QVariant &v : d.arrayForKey(kItemList)) {
            const QString key = v.toString();
            // A stored list from another version may name keys that are gone.
            if (m_items.contains(key) && !m_output.contains(key))
                m_output << key;
        }
    }
    refresh(m_output.isEmpty() ? -1 : 0);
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
    return m_customNames.value(key, KTCSVItemKeys::title(key));
}

void KTCMWriteCSVPanel::addSelected(bool insert)
{
    QList<int> rows;
    for (const QModelIndex &i : m_in->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    int at = insert ? m_out->currentRow() + 1 : int(m_output.size());
    if (insert && m_out->selectedItems().isEmpty())
        at = 0;
    const int first = at;
    for (int r : std::as_const(rows)) {
        const QString key = m_items.value(r);
        if (key.isEmpty() || m_output.contains(key))
            continue;
        m_output.insert(at++, key);
    }
    refresh(at > first ? first : m_out->currentRow());
}

void KTCMWriteCSVPanel::addAll()
{
    const bool noneSelected = m_out->selectedItems().isEmpty();
    for (const QString &key : std::as_const(m_items))
        if (!m_output.contains(key))
            m_output << key;
    refresh(noneSelected ? 0 : m_out->currentRow());
}

void KTCMWriteCSVPanel::removeSelected()
{
    const int row = m_out->currentRow();
    if (row < 0 || row >= m_output.size())
        return;
    m_output.removeAt(row);
    refresh(m_output.isEmpty() ? -1 : std::min<int>(row, int(m_output.size()) - 1));
}

void KTCMWriteCSVPanel::removeAll()
{
    m_output.clear();
    refresh(-1);
}

void KTCMWriteCSVPanel::moveSelected(int delta)
{
    const int row = m_out->currentRow(), to = row + delta;
    if (row < 0 || to < 0 || to >= m_output.size())
        return;
    m_output.swapItemsAt(row, to);
    refresh(to);
}

void KTCMWriteCSVPanel::run()
{
    if (m_output.isEmpty())
        return;
    vp::UserDefaults &d = vp::UserDefaults::standard();
    d.setInteger(m_header->isChecked() ? 1 : 0, kTopLine);
    d.setInteger(m_quote->isChecked() ? 1 : 0, kDoubleQuote);
    QVariantList list;
    for (const QString &key : std::as_const(m_output))
        list << key;
    d.setObject(list, kItemList);
    m_state = Run;
    accept();
}

void KTCMWriteCSVPanel::refresh(int selectOutputRow)
{
    const QSignalBlocker inBlock(m_in), outBlock(m_out);
    const int inRow = m_in->currentRow();
    m_in->clear();
    for (const QString &key : std::as_const(m_items)) {
        auto *item = new QListWidgetItem(nameOf(key), m_in);
        if (m_output.contains(key))
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    if (inRow >= 0)
        m_in->setCurrentRow(inRow, QItemSelectionModel::NoUpdate);
    m_out->clear();
    for (int i = 0; i < m_output.size(); ++i)
        m_out->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(nameOf(m_output.at(i))));
    if (selectOutputRow >= 0 && selectOutputRow < m_output.size()) {
        m_out->setCurrentRow(selectOutputRow);
        m_out->scrollToItem(m_out->item(selectOutputRow));
    }
    validate();
}

void KTCMWriteCSVPanel::validate()
{
    const QList<QModelIndex> selected = m_in->selectionModel()->selectedRows();
    bool addable = !selected.isEmpty();
    for (const QModelIndex &i : selected)
        addable = addable && !m_output.contains(m_items.value(i.row()));
    m_add->setEnabled(addable);
    m_insert->setEnabled(addable);
    m_addAll->setEnabled(m_output.size() < m_items.size());
    const bool any = !m_output.isEmpty();
    m_remove->setEnabled(any && !m_out->selectedItems().isEmpty());
    m_removeAll->setEnabled(any);
    m_run->setEnabled(any);
    const int row = m_out->selectedItems().isEmpty() ? -1 : m_out->currentRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_output.size());
}
