// Header and footer pop-ups and the custom label dialog.
#include "KTCMPrintHeaderFooterMenus.h"

#include "KTCMPrintText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the choices of the header and footer pop-ups from an option, puts them into combo boxes
// and finds the entry that matches a position. Labels are collected from the positions of type 99,
// listed ahead of the fixed entries, and later matched by title, as they share one tag. A pop-up
// has to be filled before an entry can be selected in it. The dialog limits a new label to 30
// characters and keeps its OK button in step with the text and the labels already taken.
constexpr int kMaxLabel = 30;

} // namespace

namespace KTCMPrintHeaderFooterMenus {

QList<KTCMPrintHeaderFooterOption *> positions(KTCMPrintOption &o)
{
    return {&o.header.left, &o.header.middle, &o.header.right, &o.footer.left, &o.footer.middle, &o.footer.right};
}

// Two positions with the same label yield one entry, in the order header left to footer right. The
// const_cast only serves positions(), which hands out mutable pointers; nothing is written here.
QStringList labelsInUse(const KTCMPrintOption &option)
{
    QStringList labels;
    for (KTCMPrintHeaderFooterOption *p : positions(const_cast<KTCMPrintOption &>(option)))
        if (p->type() == 99 && !labels.contains(p->customString()))
            labels << p->customString();
    return labels;
}

QList<Item> templateList(const KTCMPrintOption &option)
{
    QList<Item> items;
    const QStringList labels = labelsInUse(option);
    for (const QString &l : labels)
        items << Item{l, 99};
    if (!labels.isEmpty())
        items << Item{QString(), -99};
    items << Item{QStringLiteral("ファイル名"), 0} << Item{QStringLiteral("グループ名"), 1}
          << Item{QStringLiteral("ページ数"), 2} << Item{QString(), -99} << Item{QStringLiteral("印刷しない"), -1}
          << Item{QString(), -99} << Item{QStringLiteral("カスタム..."), 3};
    return items;
}

void fill(QComboBox *popUp, const QList<Item> &items)
{
    // Signals are blocked so that rebuilding the list does not look like a choice by the user.
    const QSignalBlocker block(popUp);
    popUp->clear();
    for (const Item &i : items) {
        if (i.tag == -99)
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(i.title, i.tag);
    }
}

// Without a matching entry the current index stays as it was.
void select(QComboBox *popUp, const KTCMPrintHeaderFooterOption &position)
{
    const QSignalBlocker block(popUp);
    for (int i = 0; i < popUp->count(); ++i) {
        const QVariant tag = popUp->itemData(i);
        // Separators carry no tag. An invalid variant converts to 0, so without this skip the
        // separator behind the labels would match type 0 before the file name entry.
        if (!tag.isValid())
            continue;
        const bool match = position.type() == 99 ? tag.toInt() == 99 && popUp->itemText(i) == position.customString()
                                                 : tag.toInt() == position.type();
        if (match) {
            popUp->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace KTCMPrintHeaderFooterMenus

KTCMPrintCustomLabelWindowController::KTCMPrintCustomLabelWindowController(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KTCMPrintCustomLabelWindow"));
    setWindowTitle(QStringLiteral("カスタムラベル"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ヘッダ・フッタに印刷する文字:"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("labelName"));
    layout->addWidget(m_field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString cut = KTCMPrintText::firstCharacters(text, kMaxLabel);
        if (cut != text) {
            // Blocked so that writing the shortened text back does not enter this handler again.
            const QSignalBlocker block(m_field);
            m_field->setText(cut);
        }
        m_label = cut;
        updateOk();
    });
    updateOk();
}

void KTCMPrintCustomLabelWindowController::setLabel(const QString &label)
{
    m_field->setText(label);
    // Read back from the field because the handler may have shortened the text; it does not run at
    // all when the text is unchanged.
    m_label = m_field->text();
    updateOk();
}

bool KTCMPrintCustomLabelWindowController::isOkButtonEnable() const
{
    if (m_labels.contains(KTCMPrintText::firstCharacters(m_label, kMaxLabel)))
        return false;
    return !m_label.isEmpty();
}

void KTCMPrintCustomLabelWindowController::updateOk()
{
    m_ok->setEnabled(isOkButtonEnable());
}
