// The options button of find-and-replace and its menu.
#include "KTCMReplaceOptionsMenu.h"

#include <QMenu>
#include <QToolButton>

namespace {

// Keeps two on/off options behind a tool button with a drop-down menu. The two flags hold the real
// state: choosing an action flips its flag, and setDistinguished sets both without touching the
// menu. The check marks are copied from the flags each time the menu is about to open, so they can
// lag behind while it is closed.
constexpr int kCharTypeTag = 100;
constexpr int kFirmNameTag = 200;

} // namespace

KTCMReplaceOptionsMenu::KTCMReplaceOptionsMenu(QWidget *parent) : m_button(new QToolButton(parent))
{
    m_button->setText(QStringLiteral("オプション"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_button);
    QAction *charType = m_menu->addAction(QStringLiteral("文字の種類を区別する"));
    charType->setData(kCharTypeTag);
    charType->setCheckable(true);
    QAction *firmName = m_menu->addAction(QStringLiteral("会社の種類を区別する"));
    firmName->setData(kFirmNameTag);
    firmName->setCheckable(true);
    m_button->setMenu(m_menu);

    // The handlers capture this but are tied to m_menu's lifetime, so this object must stay at its
    // address for as long as the actions can be triggered.
    QObject::connect(charType, &QAction::triggered, m_menu, [this] { selectedDistinguishedCharTypeMenuItem(); });
    QObject::connect(firmName, &QAction::triggered, m_menu, [this] { selectedDistinguishedFirmNameMenuItem(); });
    // The menu shows a check mark on each option that is on.
    QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] {
        for (QAction *a : m_menu->actions()) {
            a->setEnabled(true);
            // Every action without the character type tag shows the company flag, so a third
            // option would need its own case here.
            a->setChecked(a->data().toInt() == kCharTypeTag ? m_charType : m_firmName);
        }
    });
}

void KTCMReplaceOptionsMenu::setDistinguished(bool charType, bool firmName)
{
    m_charType = charType;
    m_firmName = firmName;
}
