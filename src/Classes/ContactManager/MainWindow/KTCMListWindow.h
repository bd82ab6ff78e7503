// The window of every address-book window. Tab and Shift-Tab walk through
// the enabled segments of a segmented control before the focus leaves it,
// and entering one puts its key segment on the first (Tab) or last
// (Shift-Tab) enabled segment. The window refuses to become the active
// window while the first-run wizard runs, and keeps its top at the screen's
// top while it is full screen.
#pragma once

#include <QMainWindow>

#include <functional>

namespace vp {
class SegmentedControl;
}

class KTCMListWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KTCMListWindow(QWidget *parent = nullptr);

    // Whether the window may become active now: not while the predicate
    // (the program sets "the first-run wizard runs") holds.
    bool canBecomeKeyWindow() const;
    static void setRefusesKeyWhile(std::function<bool()> predicate);

    // The frame from code: while full screen the top stays at 0.
    void setFrame(const QRect &frame);

    // The segmented-control rules; true when the key was used up.
    bool handleTab(bool forward);

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent *event) override;

private:
    // The widget Tab (or Shift-Tab) moves the focus to from the given one.
    QWidget *nextValidKeyView(QWidget *from, bool forward) const;
};
