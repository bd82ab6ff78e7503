// The bottom bar of the design window: the address-book pop-up (the open
// address books, the bound one selected), the counter of the shown contact
// ("n / m") and the four record-stepping buttons (first, previous, next,
// last).
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

class KTDEBottomBar : public QWidget {
    Q_OBJECT
public:
    explicit KTDEBottomBar(QWidget *parent = nullptr);

    // Refills from the open books and the bound one.
    void update(const QList<KTDEContactListSource *> &sources, const KTDEContactListAccessor &bound);
    QComboBox *addressBookPopUp() const { return m_books; }
    QLabel *counter() const { return m_counter; }
    QToolButton *moveButton(int segment) const { return m_move[segment]; }

signals:
    void addressBookChosen(KTDEContactListSource *source);
    void moveRecord(int segment);

private:
    QComboBox *m_books;
    QLabel *m_counter;
    QToolButton *m_move[4];
    QList<QPointer<KTDEContactListSource>> m_sources;
};
