// The overlay's widgets: the guide text, the copied button moved to the frame
// the window gives, and the close button, focused when the overlay shows.

#include "KTCMQuickHelpViewController.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

KTCMQuickHelpViewController::KTCMQuickHelpViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KTCMQuickHelpView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 60, 40, 40);
    auto *guide = new QLabel(this);
    guide->setWordWrap(true);
    guide->setText(QStringLiteral(
        "左のグループで表示する連絡先を選び、中央の一覧で連絡先を選ぶと、右のカードで編集できます。\n"
        "「新規連絡先」で連絡先を追加し、ツールバーの検索欄に入力すると一致する連絡先が「検索結果」に表示されます。\n"
        "タグやフォルダへは一覧から連絡先をドラッグして登録できます。"));
    layout->addWidget(guide);
    layout->addStretch(1);
    m_defaultButton = new QPushButton(QStringLiteral("OK"), this);
    m_defaultButton->setObjectName(QStringLiteral("QuickHelpDefaultButton"));
    m_defaultButton->setDefault(true);
    layout->addWidget(m_defaultButton, 0, Qt::AlignRight);
    connect(m_defaultButton, &QPushButton::clicked, this, &KTCMQuickHelpViewController::done);

    // Not in the layout: it stands where the toolbar's button is.
    m_addRecordButton = new QPushButton(QStringLiteral("新規連絡先"), this);
    m_addRecordButton->setObjectName(QStringLiteral("QuickHelpAddRecordButton"));
    connect(m_addRecordButton, &QPushButton::clicked, this, &KTCMQuickHelpViewController::addRecordRequested);
}

void KTCMQuickHelpViewController::setAddRecordButtonFrame(const QRect &frame)
{
    if (frame.isValid())
        m_addRecordButton->setGeometry(frame);
    m_addRecordButton->raise();
}

void KTCMQuickHelpViewController::makeDefaultButtonFirstResponder()
{
    m_defaultButton->setFocus(Qt::OtherFocusReason);
}
