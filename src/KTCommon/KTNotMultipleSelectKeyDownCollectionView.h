// A list of items whose arrow keys move the one selection but never extend
// it: Shift with an arrow key is dropped, every other key is the list's own.
#pragma once

#include <QListView>

class KTNotMultipleSelectKeyDownCollectionView : public QListView {
    Q_OBJECT
public:
    explicit KTNotMultipleSelectKeyDownCollectionView(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
