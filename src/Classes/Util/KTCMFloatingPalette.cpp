// Floating input panels and panels that never become active.
#include "Classes/Util/KTCMFloatingPalette.h"

#include "Classes/Util/KTWindowStatusMemory.h"

#include <QApplication>
#include <QEvent>

// Controls whether a tool window may take the keyboard and remembers which window to give it back
// to. allowKeyWin sets the permission and applyFocusPolicy carries it into Qt's window flags. A
// mouse press on the inactive panel records the active window, which comeBackPalette later raises
// and activates.
KTCMFloatingPalette::KTCMFloatingPalette(QWidget *parent) : QWidget(parent, Qt::Tool)
{
}

void KTCMFloatingPalette::awakeFromNib()
{
    m_allowKeywin = false;
    KTSetWindowLevel(this, KTPopUpMenuWindowLevel);
    applyFocusPolicy();
}

void KTCMFloatingPalette::allowKeyWin(bool allow)
{
    m_allowKeywin = allow;
    applyFocusPolicy();
}

void KTCMFloatingPalette::applyFocusPolicy()
{
    // Set before the show() below, which could otherwise activate the panel.
    setAttribute(Qt::WA_ShowWithoutActivating, !m_allowKeywin);
    // Changing a window flag hides the window, so visibility is read first and restored
    // afterwards. The flag is the opposite of the permission; equal values mean it is out of date.
    const bool visible = isVisible();
    if (windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == m_allowKeywin) {
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, !m_allowKeywin);
        if (visible)
            show();
    }
}

bool KTCMFloatingPalette::canBecomeKeyWindow()
{
    // Once the panel is active it would only record itself. With no active window in this
    // application the memory becomes null, and comeBackPalette does nothing.
    if (!isActiveWindow())
        m_KeyWin = QApplication::activeWindow();
    return m_allowKeywin;
}

void KTCMFloatingPalette::comeBackPalette(QObject *)
{
    if (!m_KeyWin || m_KeyWin == this)
        return;
    m_KeyWin->raise();
    m_KeyWin->activateWindow();
}

bool KTCMFloatingPalette::event(QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress && !isActiveWindow())
        canBecomeKeyWindow();
    return QWidget::event(e);
}

KTCMNonActivePanel::KTCMNonActivePanel(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating, true);
}
