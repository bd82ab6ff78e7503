// The sheet is a dialog with two radio buttons, the current display checked.

#include "KTCMSelectCardWindowDisplayWindowController.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

KTCMSelectCardWindowDisplayWindowController::KTCMSelectCardWindowDisplayWindowController(int currentDisplayType,
                                                                                       QWidget *parent)
    : QDialog(parent), m_simple(new QRadioButton(QStringLiteral("シンプル表示"), this)),
      m_detail(new QRadioButton(QStringLiteral("詳細表示"), this))
{
    setObjectName(QStringLiteral("KTCMSelectCardWindowDisplayWindow"));
    // Window modal: only the parent window is blocked while the sheet is open.
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_simple);
    // Radio buttons with the same parent exclude each other without a button group, so checking
    // one of them here is enough to set the pair.
    layout->addWidget(m_detail);
    (currentDisplayType == Detail ? m_detail : m_simple)->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int KTCMSelectCardWindowDisplayWindowController::selectedDisplayType() const
{
    // This reads the buttons as they stand, also after Cancel, so a caller has to look at the
    // dialog's result before using the value.
    return m_detail->isChecked() ? Detail : Simple;
}
