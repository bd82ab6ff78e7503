// The bottom bar of an address-book window: the group chooser shown while
// the sidebar is collapsed, the status line ("<shown> 件中の <selected> 件を
// 選択", "isSearching" while a search runs in this window) with the gift or
// invitation sum beside it, the full list's column sets (SelectTemplete:)
// and the indicator of a running search. The window controller owns it.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QString>

#include <vector>

class KTCMGroupPopUp;
class KTCMMainWindowController;
class QComboBox;
class QLabel;
class QProgressBar;

class KTCMMainWindowBottomBar {
public:
    explicit KTCMMainWindowBottomBar(KTCMMainWindowController &window);
    ~KTCMMainWindowBottomBar();
    KTCMMainWindowBottomBar(const KTCMMainWindowBottomBar &) = delete;
    KTCMMainWindowBottomBar &operator=(const KTCMMainWindowBottomBar &) = delete;

    // Puts the bar's fields into the window's status bar and follows the
    // searches of the program.
    void build();

    // The status line: empty with no selection.
    QString statusText() const;
    // The second status field: " 金額合計: <sum> 円" in the gift view,
    // " 数量合計: <sum>" in the invitation view, empty elsewhere.
    QString subStatusText() const;
    // Both fields again from the selection (not while a search is shown).
    void updateStatusFields();
    // The group chooser shows while the sidebar is collapsed.
    void updateGroupPopUpButton();
    QComboBox *columnSetPopUp() const;
    // The column sets belong to the full list: hidden beside the card.
    void setColumnSetPopUpVisible(bool visible);

private:
    void searchDidStart();
    void searchDidEnd();

    KTCMMainWindowController &m_window;
    QPointer<KTCMGroupPopUp> m_groupPopUp;
    QPointer<QLabel> m_statusField;
    QPointer<QLabel> m_subStatusField;
    QPointer<QComboBox> m_columnSetPopUp;
    QPointer<QProgressBar> m_asyncIndicator;
    QString m_lastStatusFieldText;
    bool m_searchShown = false;
    std::vector<vp::ScopedObserver> m_observers;
};
