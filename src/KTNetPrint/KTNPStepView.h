// One screen of the print-order window. Its Next and Cancel buttons go to
// the window (nextRequested, cancelRequested), which decides every move.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

class KTNPStepView : public QWidget {
    Q_OBJECT
public:
    explicit KTNPStepView(QWidget *parent = nullptr);

    // Sets the view's size and answers it.
    QSize resizeViewControllerFram(const QSize &size);

signals:
    void nextRequested();
    void cancelRequested();

protected:
    // A row of buttons at the bottom: Cancel, then Next when asked for.
    QHBoxLayout *addButtonRow(bool withNext, bool withCancel = true);
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};
