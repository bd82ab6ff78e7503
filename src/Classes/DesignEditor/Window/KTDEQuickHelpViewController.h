// The quick-help overlay of the design window: a page over the editing view
// that explains the window's parts, with a button that hides it. It has an
// undo manager of its own, so edits inside the overlay never join the
// design's undo history.
#pragma once

#include <QWidget>

#include <memory>

class KTMonochromeView;
class QPushButton;
namespace vp {
class UndoManager;
}

class KTDEQuickHelpViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTDEQuickHelpViewController(QWidget *parent = nullptr);
    ~KTDEQuickHelpViewController() override;

    // Makes the undo manager and colours the background.
    void awakeFromNib();
    // Gives the hide button the focus (the window runs the overlay modally).
    void selectHideButton();
    vp::UndoManager *undoManager() const { return m_undoManager.get(); }
    KTMonochromeView *monochromeView() const { return m_monochromeView; }
    QPushButton *hideButton() const { return m_hideButton; }

signals:
    void hideRequested();

private:
    KTMonochromeView *m_monochromeView;
    QPushButton *m_hideButton;
    std::unique_ptr<vp::UndoManager> m_undoManager;
};
