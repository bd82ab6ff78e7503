// One list of contact items of a location on the card: the phone numbers,
// messaging accounts, e-mail addresses, URLs or social accounts of the first
// selected contact, one row per filled slot of its item object (value and
// label), with a row added after or removed at any row. A refresh closes the
// gaps between filled slots and fills a missing first label, without undo.
#pragma once

#include <QWidget>

class ContactXMLItem;
class KTCMAbstractCardPanelViewController;
class KTCMTextField;
class QComboBox;
class QToolButton;
namespace vp {
class ManagedObject;
}

class KTCMContactItemList : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        const char *name;        // "phone", "im", "email", "url", "social"
        const char *itemsKey;    // "PhoneItems": the relationship is location + this
        const char *valueKey;    // "id" -> id1...
        const char *labelKey;    // "phoneDevice" -> phoneDevice1...
        int slotCount;
        int valueLength;
    };
    static const Kind &kind(const QString &name);
    static QStringList kindNames();

    KTCMContactItemList(const Kind &kind, const QString &location, KTCMAbstractCardPanelViewController *editor,
                        QWidget *parent = nullptr);

    const Kind &itemKind() const { return m_kind; }
    // The item object of the first selected contact, or null.
    vp::ManagedObject *itemObject() const;
    void synchronize();
    int visibleRows() const { return m_visible; }
    KTCMTextField *valueField(int row) const;
    QComboBox *labelPopUp(int row) const;

    // A row after row (its slot gets the first label and an empty value) and
    // the removal of a row's slot, the slots after it moving up.
    void addRow(int row);
    void removeRow(int row);
    // Moves a shown row's value and label one row up or down, in one undo step.
    bool canMoveRow(int row, bool up) const;
    void moveRow(int row, bool up);
    // The row holding a control of the list; -1 for none.
    int rowOf(const QWidget *control) const;
    // The custom-label sheet for a row's label; its answer becomes the label.
    void showCustomLabelDialog(int row);

    // Slot repairs: blank slots followed by a filled one are removed.
    static void deleteBlankRows(vp::ManagedObject *item, const Kind &kind);
    static void deleteRow(vp::ManagedObject *item, const Kind &kind, int slot);
    // The number of filled slots; gap is set when a filled slot follows a blank one.
    static int numberOfValidItems(const vp::ManagedObject *item, const Kind &kind, bool *gap);

signals:
    // The last row is about to go: the editor takes the kind off the shown
    // kinds (undoably when undoable is set, inside the removal's undo step).
    void lastRowWillBeRemoved(KTCMContactItemList *list, bool undoable);
    // The list became empty by a removal (the editor hides it).
    void listEmptied(KTCMContactItemList *list);

private:
    struct Row {
        KTCMTextField *value;
        QComboBox *label;
        QToolButton *add;
        QToolButton *remove;
    };
    QStringList labels() const;
    static bool needsUpdateMenu(const QComboBox *popUp, const QStringList &labels);
    static void selectLabel(QComboBox *popUp, const QString &label);
    void updateValue(int row);
    void updateLabel(int row);

    const Kind &m_kind;
    QString m_location;
    KTCMAbstractCardPanelViewController *m_editor;
    QList<Row> m_rows;
    int m_visible = 0;
};
