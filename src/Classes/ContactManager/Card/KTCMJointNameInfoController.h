// The joint names of the selected contact, below the name editor: one row per
// filled slot of its JointNameItem (at least one, at most twenty) with name,
// honorific and print flag, a row added after the last and any row removed.
// At most five joint names can be marked for printing. A refresh closes the
// gaps between filled slots without undo.
#pragma once

#include "KTCMAbstractCardPanelViewController.h"
#include "KTCMJointNameDetailPopOverViewController.h"

#include <QPointer>

class JointNameItem;
class QCheckBox;
class QComboBox;
class QToolButton;

class KTCMJointNameInfoController : public KTCMAbstractCardPanelViewController,
                                    public KTCMJointNameDetailPopOverViewDelegate {
    Q_OBJECT
public:
    static constexpr int Rows = 20;
    static constexpr int MaxPrintFlags = 5;

    explicit KTCMJointNameInfoController(QWidget *parent = nullptr);

    void initView() override;
    void setupFormatters() override;
    void setupPopButtons() override;
    void synchronizeViews() override;

    JointNameItem *jointNameItem() const;
    int visibleRows() const { return m_visible; }
    KTCMTextField *nameField(int row) const;
    QComboBox *honorificBox(int row) const;
    QCheckBox *printCheckBox(int row) const;

    void updateName(int row);
    void updateHonorificName(int row);
    void updateIsToPrint(int row);
    void addRow(int row);
    void removeRow(int row);
    // Moves a joint name one row up or down with all its values, in one undo
    // step; empty rows and the ends refuse.
    bool canMoveRow(int row, bool up) const;
    void moveRow(int row, bool up);
    // The shown row holding a control; -1 for none.
    int rowOf(const QWidget *control) const;
    // The detail popover of a row (reading and birth date); one at a time.
    void showDetailPopOver(int row);
    void closeDetailPopover();
    KTCMJointNameDetailPopOverViewController *detailPopOverViewController() const { return m_popover; }

    // KTCMJointNameDetailPopOverViewDelegate: writes of the popover's fields into slot.
    void updateNameWithIndex(KTCMTextField *field, int slot) override;
    void updateKanaWithIndex(KTCMTextField *field, int slot) override;
    void updateHonorificNameWithIndex(KTCMTextField *field, int slot) override;
    void updateDateOfBirthWithIndex(KTCMTextField *field, int slot) override;
    // Slot repairs: removes the slot, the later ones moving up.
    static void deleteSlot(JointNameItem *item, int slot);
    static void deleteBlankSlots(JointNameItem *item);

private:
    struct Row {
        QWidget *view;
        KTCMTextField *name;
        QComboBox *honorific;
        QCheckBox *print;
        QToolButton *add;
        QToolButton *remove;
        QToolButton *detail;
    };
    // Writes text into key<slot> when it differs (none and empty count as equal).
    void writeSlotText(const char *field, int slot, const QString &text);
    bool isRowEmpty(int row) const;
    void showRows(int count, bool enabled);
    void updatePrintCheckBoxStatus();
    void disabledState();

    QList<Row> m_rows;
    int m_visible = 0;
    QPointer<KTCMJointNameDetailPopOverViewController> m_popover;
};
