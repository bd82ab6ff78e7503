// The quick-start wizard's three pages (start, address, completion) as
// widgets: built once into the wizard's window, with the controls the wizard
// reads and connects. Layout only; what the controls do is the wizard's.
#pragma once

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QObject;
class QPushButton;
class QStackedWidget;
class QWidget;

struct KTQuickStartPages {
    // Builds the pages into window; the button groups belong to groupOwner.
    void setupUi(QWidget *window, QObject *groupOwner);

    QStackedWidget *pages = nullptr;
    QPushButton *startNext = nullptr;
    QPushButton *startSkip = nullptr;
    // The three ways to the first address book, by tag (1 open, 2 from
    // Contacts, 3 new).
    QButtonGroup *actions = nullptr;
    QWidget *backupView = nullptr;
    QCheckBox *backup = nullptr;
    QCheckBox *backupLimit = nullptr;
    QButtonGroup *location = nullptr; // 0 documents folder, 1 a chosen folder
    QLineEdit *directoryField = nullptr;
    QPushButton *selectDirectory = nullptr;
    QPushButton *addressBack = nullptr;
    QPushButton *addressSkip = nullptr;
    QPushButton *next = nullptr;
    QPushButton *completeButton = nullptr;
};
