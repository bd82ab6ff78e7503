// The small sheet that chooses the card's display: simple (the card fields
// with the memo pane below) or detailed (the fields over the whole height).
#pragma once

#include <QDialog>

class QRadioButton;

class KTCMSelectCardWindowDisplayWindowController : public QDialog {
    Q_OBJECT
public:
    enum DisplayType { Simple = 0, Detail = 1 };

    // The detail button is on for type 1, the simple one for any other.
    explicit KTCMSelectCardWindowDisplayWindowController(int currentDisplayType, QWidget *parent = nullptr);

    int selectedDisplayType() const;

private:
    QRadioButton *m_simple;
    QRadioButton *m_detail;
};
