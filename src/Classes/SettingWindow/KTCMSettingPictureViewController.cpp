/*
 * Builds a popup frame with two named buttons and centres it under an anchor.
 */
#include "Classes/SettingWindow/KTCMSettingPictureViewController.h"

#include <QHBoxLayout>
#include <QPushButton>

KTCMSettingPictureViewController::KTCMSettingPictureViewController(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_selectButton(new QPushButton(QStringLiteral("写真を選択..."), this))
    , m_deleteButton(new QPushButton(QStringLiteral("写真を削除"), this))
{
    setObjectName(QStringLiteral("KTCMSettingPictureView"));
    setFrameShape(QFrame::StyledPanel);
    // Closing destroys the object, so pointers to it or its buttons end there.
    setAttribute(Qt::WA_DeleteOnClose);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_selectButton);
    layout->addWidget(m_deleteButton);
}

void KTCMSettingPictureViewController::showTransientBelow(QWidget *anchor)
{
    // The width must be final before centring: an anchor 100 wide and a view 160 wide give x =
    // -30.
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint((anchor->width() - width()) / 2, anchor->height())));
    show();
}
