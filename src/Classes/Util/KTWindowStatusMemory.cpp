// Window levels and a memory of a window's level.
#include "Classes/Util/KTWindowStatusMemory.h"

namespace {
constexpr const char *kLevelProperty = "ktWindowLevel";
}

int KTWindowLevelOf(const QWidget *window)
{
    if (!window)
        return 0;
    const QVariant v = window->property(kLevelProperty);
    if (v.isValid())
        return v.toInt();
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? KTFloatingWindowLevel : KTNormalWindowLevel;
}

void KTSetWindowLevel(QWidget *window, int level)
{
    if (!window)
        return;
    window->setProperty(kLevelProperty, level);
    const bool onTop = level > KTNormalWindowLevel;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        // Changing the flags hides a window; show it again as it was.
        if (visible)
            window->show();
    }
}

int KTWindowStatusMemory::saveWindowLevel()
{
    m_originalLevel = KTWindowLevelOf(m_window);
    return m_originalLevel;
}

int KTWindowStatusMemory::restoreWindowLevel()
{
    if (m_originalLevel < 0)
        return -1;
    const int current = KTWindowLevelOf(m_window);
    KTSetWindowLevel(m_window, m_originalLevel);
    return current;
}
