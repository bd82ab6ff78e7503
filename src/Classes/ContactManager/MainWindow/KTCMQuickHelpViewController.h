// The quick-help overlay of the address-book window: a plain background with
// a short guide to the window, a copy of the add-contact button placed where
// the toolbar's is, and a default button that closes the overlay.
#pragma once

#include <QPushButton>
#include <QWidget>

class KTCMQuickHelpViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMQuickHelpViewController(QWidget *parent = nullptr);

    QPushButton *addRecordButton() const { return m_addRecordButton; }
    QPushButton *defaultButton() const { return m_defaultButton; }
    // Moves the copy of the add-contact button to a frame in this view's coordinates.
    void setAddRecordButtonFrame(const QRect &frame);
    void makeDefaultButtonFirstResponder();

signals:
    // The default button: leave the quick help.
    void done();
    // The copy of the add-contact button.
    void addRecordRequested();

private:
    QPushButton *m_addRecordButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
};
