// Floating input panels: they stay above other windows, never become the main
// window, and take the keyboard only while one of their fields is edited,
// handing it back afterwards to the window that had it.
#pragma once

#include <QPointer>
#include <QWidget>

class KTCMFloatingPalette : public QWidget {
    Q_OBJECT
public:
    explicit KTCMFloatingPalette(QWidget *parent = nullptr);

    // What a panel loaded from its layout does: refuse the key state, float at
    // the pop-up-menu level.
    void awakeFromNib();
    // Forgets the remembered window.
    void windowDidLoad() { m_KeyWin = nullptr; }

    void allowKeyWin(bool allow);
    bool allowsKeyWindow() const { return m_allowKeywin; }
    // Asked before the panel takes the keyboard: while the panel is not active,
    // remembers the active window first; answers whether the panel may.
    bool canBecomeKeyWindow();
    bool canBecomeMainWindow() const { return false; }
    bool canHide() const { return false; }
    // Gives the keyboard back to the remembered window (not when none is
    // remembered or it is the panel itself); the memory stays.
    void comeBackPalette(QObject *sender = nullptr);
    QWidget *rememberedKeyWindow() const { return m_KeyWin; }

protected:
    bool event(QEvent *e) override;

private:
    void applyFocusPolicy();
    bool m_allowKeywin = true;
    QPointer<QWidget> m_KeyWin;
};

// A panel that never takes the key or main state from other windows.
class KTCMNonActivePanel : public QWidget {
    Q_OBJECT
public:
    explicit KTCMNonActivePanel(QWidget *parent = nullptr);
    bool canBecomeKeyWindow() const { return false; }
    bool canBecomeMainWindow() const { return false; }
};
