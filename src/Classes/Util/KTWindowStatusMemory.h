// Window levels (how high a window floats) and a memory that saves a window's
// level and puts it back.
#pragma once

#include <QPointer>
#include <QWidget>

// Platform window levels used by the program.
enum KTWindowLevel : int {
    KTNormalWindowLevel = 0,
    KTFloatingWindowLevel = 3,
    KTModalPanelWindowLevel = 8,
    KTStatusWindowLevel = 25,
    KTPopUpMenuWindowLevel = 101,
};

// The level of a window (0 unless set); any level above 0 keeps it on top.
int KTWindowLevelOf(const QWidget *window);
void KTSetWindowLevel(QWidget *window, int level);

class KTWindowStatusMemory {
public:
    explicit KTWindowStatusMemory(QWidget *window = nullptr) : m_window(window) {}
    static KTWindowStatusMemory windowStatusMemory(QWidget *window) { return KTWindowStatusMemory(window); }

    QWidget *window() const { return m_window; }
    int originalLevel() const { return m_originalLevel; }
    // Stores the window's level and answers it.
    int saveWindowLevel();
    // -1 and no change before anything was saved; else the current level,
    // and the level is set back to the saved one (which stays saved).
    int restoreWindowLevel();

private:
    QPointer<QWidget> m_window;
    int m_originalLevel = -1;
};
