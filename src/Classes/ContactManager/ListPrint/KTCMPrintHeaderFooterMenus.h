// The six header and footer pop-ups of the print preview and the custom
// label dialog. Every pop-up lists the custom labels in use (tag 99) behind
// a separator, then "ファイル名" (0), "グループ名" (1), "ページ数" (2),
// "印刷しない" (-1) and "カスタム..." (3), which opens the dialog.
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMPrintOption.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace KTCMPrintHeaderFooterMenus {

struct Item {
    QString title;
    int tag;
};
// The six positions, header left to footer right.
QList<KTCMPrintHeaderFooterOption *> positions(KTCMPrintOption &option);
QStringList labelsInUse(const KTCMPrintOption &option);
QList<Item> templateList(const KTCMPrintOption &option);
void fill(QComboBox *popUp, const QList<Item> &items);
// Type 99 selects the item titled by the label, any other the item of its tag.
void select(QComboBox *popUp, const KTCMPrintHeaderFooterOption &position);

} // namespace KTCMPrintHeaderFooterMenus

class KTCMPrintCustomLabelWindowController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMPrintCustomLabelWindowController(QWidget *parent = nullptr);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setLabels(const QStringList &labels) { m_labels = labels; updateOk(); }
    // False for an empty label and one already in use.
    bool isOkButtonEnable() const;
    QLineEdit *labelName() const { return m_field; }

private:
    void updateOk();
    QLineEdit *m_field;
    QPushButton *m_ok;
    QString m_label;
    QStringList m_labels;
};
