// The chooser of "その他の項目…": every field entry, each with its
// "よく使う" check box (an entry used often is listed in the field pop-up),
// from which one entry is chosen. It works on its own copy of the entries.
#pragma once

#include "Classes/SearchCore/KTCMReplaceItem.h"

#include <QColor>
#include <QDialog>

class KTCMCheckItemTableModel;
class QTableView;

// The colour of an entry's name: the text colour for an entry that can be
// chosen, grey for one that cannot; none for a value without a truth value.
struct KTCMAddReplaceItemColorValueTransformer {
    static QColor transformedValue(const QVariant &value);
};

class KTCMAddReplaceItemWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMAddReplaceItemWindowController(const QList<KTCMReplaceItem> &items, QWidget *parent = nullptr);

    // 1 when an entry was chosen, 0 when cancelled.
    int runModalForAddReplaceItemWindow();
    void updateReplaceItem(int index);
    void doCancel();

    const QList<KTCMReplaceItem> &replaceItems() const { return m_items; }
    int selectedItem() const { return m_selected; }
    QTableView *tableView() const { return m_table; }
    void selectedOKButton();

private:
    QList<KTCMReplaceItem> m_items;
    int m_selected = -1;
    KTCMCheckItemTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
};
