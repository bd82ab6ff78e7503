// The bottom bar of the design window: the address-book pop-up, the counter
// of the shown contact and the four record-stepping buttons (first,
// previous, next, last).
//
// The pop-up lists, by tag: 1 the warning "No Contacts" (only while no
// address book is open; hidden whenever the list opens), 2 the section
// labels "Open Contacts" and "Recent Contacts", 3 the open address books
// (the bound one selected), 4 recently used address-book files not open
// already, 5 "Open Others Contacts…". An address book named by a
// "SetExclusionMenu" notification is left out of the next list it gets.
#pragma once
#include "Classes/DesignEditor/Window/KTDEContactListAccessor.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QComboBox>
#include <QWidget>

class QLabel;
class QToolButton;

// The pop-up: hides the warning entry whenever its list opens, and is
// always wide enough to show its current entry whole.
class KTDEBottomBarPopUp : public QComboBox {
    Q_OBJECT
public:
    explicit KTDEBottomBarPopUp(QWidget *parent = nullptr);
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

class KTDEBottomBar : public QWidget {
    Q_OBJECT
public:
    enum Tag { WarningTag = 1, LabelTag = 2, OpenBookTag = 3, RecentFileTag = 4, OpenOthersTag = 5 };
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit KTDEBottomBar(QWidget *parent = nullptr);

    static QString getExclusionNotificationName() { return QStringLiteral("SetExclusionMenu"); }
    // The recent documents that are address books (extension beginning "vrb"), in the controller's order.
    static QStringList newRecentContactListData();

    // Binds the counter and the move buttons to an address book (none: both hidden).
    void update(const KTDEContactListAccessor &bound);
    // Takes the list of open address books and rebuilds the pop-up.
    void updatePopUp(QList<KTDEContactListSource *> sources);
    void rebuildPopUp();

    QComboBox *addressBookPopUp() const { return m_books; }
    QLabel *counter() const { return m_counter; }
    QLabel *printTargetLabel() const { return m_printTargetLabel; }
    QToolButton *moveButton(int segment) const { return m_move[segment]; }
    // The entries' tags, in order (separators excluded).
    QList<int> popUpTags() const;

signals:
    void addressBookChosen(KTDEContactListSource *source);
    void recentFileChosen(const QString &path);
    void openOthersChosen();
    void moveRecord(int segment);

private:
    void addLabelToPopUp(const QString &title);
    void addWarningToPopUp();
    void prv_selectPopUpItem(int index);

    KTDEBottomBarPopUp *m_books;
    QLabel *m_printTargetLabel;
    QLabel *m_counter;
    QToolButton *m_move[4];
    KTDEContactListAccessor m_bound;
    QList<QPointer<KTDEContactListSource>> m_sources;
    QPointer<KTDEContactListSource> m_exclusion;
    vp::ScopedObserver m_exclusionObserver;
    bool m_rebuilding = false;
};
