// The small picture-setting view the contact card borrows: two buttons, one
// to choose the contact's picture from a file and one to remove it. The card
// shows it in a transient popup beside the picture and connects the buttons
// to its own operations; the view itself does nothing else.
#pragma once

#include <QFrame>

class QPushButton;

class KTCMSettingPictureViewController : public QFrame {
    Q_OBJECT
public:
    explicit KTCMSettingPictureViewController(QWidget *parent = nullptr);

    QPushButton *selectButton() const { return m_selectButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    // Shows the view as a transient popup below anchor (it closes when the
    // user clicks elsewhere, and deletes itself when closed).
    void showTransientBelow(QWidget *anchor);

private:
    QPushButton *m_selectButton;
    QPushButton *m_deleteButton;
};
