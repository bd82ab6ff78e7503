// A search field whose text and placeholder stay at its left edge, empty or
// not, drawn otherwise as the platform's search field (a clear button while
// it holds text).
#pragma once

#include <QLineEdit>

class KTAlignLeftSearchFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit KTAlignLeftSearchFieldCell(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
