// What the postal candidate panels share: the modal alert, the panel window
// and its table (the texts and the candidate fields come from the core).
#pragma once

#include "Classes/JapaneseText/PostalSupport.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace postal {

// An application-modal alert with one button; returns when it is closed.
void runAlert(const QString &button, const QString &message, const QString &informative);
// Cuts what the user types into a field to maxCharacters user-visible characters.
void limitCharacters(QLineEdit *field, int maxCharacters);

// A panel window: Return closes it as with OK, Escape as with Cancel, and a
// change of the modifier keys is reported.
class PanelDialog : public QDialog {
public:
    explicit PanelDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    std::function<void()> onReturn;
    std::function<void()> onCancel;
    std::function<void()> onFlagsChanged;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;
};

// A table model over a panel's data source.
class PanelTableModel : public QAbstractTableModel {
public:
    struct Column {
        QString identifier;
        QString title;
    };
    PanelTableModel(QList<Column> columns, std::function<int()> rows,
                    std::function<QString(const QString &, int)> value, QObject *parent)
        : QAbstractTableModel(parent), m_columns(std::move(columns)), m_rows(std::move(rows)), m_value(std::move(value))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    QList<Column> m_columns;
    std::function<int()> m_rows;
    std::function<QString(const QString &, int)> m_value;
};

// The candidate table of a panel: postal code, address and office columns
// ("zip", "addr", "majoroffice"), one whole row selectable at a time, filled
// through rows and value. *model receives the table's model.
QTableView *candidateTable(QWidget *parent, std::function<int()> rows,
                           std::function<QString(const QString &, int)> value, PanelTableModel **model);
// The selected row of a candidate table, -1 when none is; 0 while the panel
// has no table yet.
int selectedRow(const QTableView *table);

// The Cancel and OK buttons at the bottom right of a panel, added to layout.
struct PanelButtons {
    QPushButton *cancel = nullptr;
    QPushButton *ok = nullptr;
};
PanelButtons addCancelOkButtons(QWidget *window, QVBoxLayout *layout, bool okIsDefault);

} // namespace postal
