// The start panel of the old-address update: what will happen to which book,
// whether the new addresses start with the prefecture, and the button that
// fetches newer address dictionaries first (the panel stays open meanwhile).
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QProgressBar;
class QRadioButton;

class KTCMUpdateAddressPanelController : public QDialog {
    Q_OBJECT
public:
    explicit KTCMUpdateAddressPanelController(QWidget *parent = nullptr);

    // The book's name (without extension) in the caption "pmconv caption".
    void setDisplayName(const QString &name);
    // 1 execute, 0 cancel.
    int state() const { return m_state; }
    // The first choice: the new address starts with the prefecture.
    bool isAddPrefecture() const;

    void ClickExecute();
    void ClickCancel();
    void ClickDicUpate();
    // Busy: the indicator runs and every control waits.
    void updateUIWithFlag(bool busy);

    QRadioButton *addPrefectureButton() const { return m_withPrefecture; }
    QRadioButton *leavePrefectureOutButton() const { return m_withoutPrefecture; }
    QPushButton *updateDataButton() const { return m_updateData; }

    // Shows the panel for a book and waits: the prefecture choice, or none
    // when the user cancelled.
    static std::optional<bool> runForDisplayName(QWidget *parent, const QString &displayName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_caption;
    QRadioButton *m_withPrefecture;
    QRadioButton *m_withoutPrefecture;
    QPushButton *m_execute;
    QPushButton *m_cancel;
    QPushButton *m_updateData;
    QProgressBar *m_progress;
    int m_state = 0;
};
