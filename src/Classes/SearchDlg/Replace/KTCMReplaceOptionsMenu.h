// The options of find-and-replace: a button with a menu whose two items
// switch on telling character types apart (full and half width, kana) and
// telling company types apart (株式会社 and (株), ...); each shows a check
// mark while on. The conditions view owns it.
#pragma once

class QMenu;
class QToolButton;
class QWidget;

class KTCMReplaceOptionsMenu {
public:
    // Makes the button and its menu as children of parent.
    explicit KTCMReplaceOptionsMenu(QWidget *parent);

    QToolButton *button() const { return m_button; }
    QMenu *menu() const { return m_menu; }

    bool isDistinguishedCharType() const { return m_charType; }
    bool isDistinguishedFirmName() const { return m_firmName; }
    void setDistinguished(bool charType, bool firmName);
    // What the menu items do: each switches its option.
    void selectedDistinguishedCharTypeMenuItem() { m_charType = !m_charType; }
    void selectedDistinguishedFirmNameMenuItem() { m_firmName = !m_firmName; }

private:
    QToolButton *m_button;
    QMenu *m_menu;
    bool m_charType = false;
    bool m_firmName = false;
};
