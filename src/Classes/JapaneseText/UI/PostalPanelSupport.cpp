// Shared pieces of the postal candidate panels.
#include "PostalPanelSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace postal {

// Supplies the parts from which a postal candidate panel is put together: an alert, a length limit
// for text fields, a dialog that turns keys into callbacks, and a table fed by two functions. A
// panel passes candidateTable a row count and a value function, keeps the model it gets back and
// calls reload() on it when the candidates change; the view then fetches its texts through data().
// PanelDialog falls back to the plain QDialog behaviour for a callback that isn't set.
void runAlert(const QString &button, const QString &message, const QString &informative)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(message);
    box.setInformativeText(informative);
    QPushButton *ok = box.addButton(button.isEmpty() ? QStringLiteral("OK") : button, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // With the only button as both default and escape button, Return and Escape each close the
    // alert.
    box.setEscapeButton(ok);
    box.exec();
}

namespace {

qsizetype characterCount(const QString &s)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    qsizetype n = 0;
    // toNextBoundary() returns -1 at the end, which stops the loop. か followed by a combining
    // voicing mark counts as one, though size() gives 2.
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QString firstCharacters(const QString &s, qsizetype count)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = f.toNextBoundary();
        if (next < 0)
            break;
        // The cut always falls on a boundary, so no surrogate pair or combining sequence is split.
        // A string with fewer characters than count comes back whole.
        end = next;
    }
    return s.left(end);
}

} // namespace

void limitCharacters(QLineEdit *field, int maxCharacters)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, maxCharacters](const QString &value) {
        // A negative maximum means no limit. This test also ends the nested call that setText()
        // below causes, as the shortened text passes it.
        if (maxCharacters < 0 || characterCount(value) <= maxCharacters)
            return;
        // setText() moves the cursor to the end, so the position is saved first. With a limit of
        // 5, typing x after the second letter of "abcde" gives "abxcd" with the cursor still
        // behind the x.
        const int cursor = field->cursorPosition();
        field->setText(firstCharacters(value, maxCharacters));
        field->setCursorPosition(std::min<int>(cursor, int(field->text().size())));
        QApplication::beep();
    });
}

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

void PanelDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Returns before QDialog sees the key, because its own handling would also click the default
    // button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && onReturn) {
        onReturn();
        return;
    }
    if (isModifierKey(key) && onFlagsChanged)
        onFlagsChanged();
    QDialog::keyPressEvent(event);
}

void PanelDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (isModifierKey(event->key()) && onFlagsChanged)
        onFlagsChanged();
    QDialog::keyReleaseEvent(event);
}

void PanelDialog::reject()
{
    // Escape and the window's close button both arrive here. The callback has to close the dialog
    // itself, through done(); calling reject() from it would come straight back.
    if (onCancel)
        onCancel();
    else
        QDialog::reject();
}

QVariant PanelTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    // The tooltip repeats the cell's text, so an address cut off by its column can still be read
    // in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_value(m_columns.at(index.column()).identifier, index.row());
    return {};
}

QVariant PanelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView *candidateTable(QWidget *parent, std::function<int()> rows,
                           std::function<QString(const QString &, int)> value, PanelTableModel **model)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("table"));
    // The identifiers are the keys passed to value, and their order fixes the column numbers used
    // below. As a child of the table, the model lives exactly as long as the view needs it.
    auto *m = new PanelTableModel({{QStringLiteral("zip"), QStringLiteral("郵便番号")},
                                   {QStringLiteral("addr"), QStringLiteral("住所")},
                                   {QStringLiteral("majoroffice"), QStringLiteral("事業所名")}},
                                  std::move(rows), std::move(value), table);
    // Must come before the section settings below: the header has no sections until it has a model
    // with columns.
    table->setModel(m);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The address takes whatever width the other two columns leave.
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Interactive);
    table->horizontalHeader()->resizeSection(2, 200);
    table->setMinimumSize(560, 240);
    if (model)
        *model = m;
    return table;
}

int selectedRow(const QTableView *table)
{
    if (!table)
        return 0;
    // selectionModel() exists only once a model is set, as candidateTable does. Single selection
    // means the list holds one row at most.
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

PanelButtons addCancelOkButtons(QWidget *window, QVBoxLayout *layout, bool okIsDefault)
{
    auto *row = new QHBoxLayout();
    // The stretch comes first and takes up the spare width, which pushes both buttons to the
    // right.
    row->addStretch();
    PanelButtons b;
    b.cancel = new QPushButton(QStringLiteral("キャンセル"), window);
    b.ok = new QPushButton(QStringLiteral("OK"), window);
    if (okIsDefault)
        b.ok->setDefault(true);
    b.ok->setObjectName(QStringLiteral("okButton"));
    b.cancel->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(b.cancel);
    row->addWidget(b.ok);
    layout->addLayout(row);
    return b;
}

} // namespace postal
