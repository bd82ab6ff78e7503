// One page of the stamp panel: the page's grid of stamp previews. Page 1
// starts with the stamp of next year's animal chosen. A choice is reported
// (usage report, delegate) and announced, and the other pages of the same
// design window then drop their selection.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QString>

#include "KTKorokoroStamp/KTKorokoroStampCollectionView.h"

class KTKorokoroStampSelectViewControllerDelegate {
public:
    virtual ~KTKorokoroStampSelectViewControllerDelegate() = default;
    virtual void didSelectItemChange(const QString &stampName) = 0;
};

class KTKorokoroStampSelectViewController {
public:
    // The page counted from 1 and the design window the panel belongs to.
    KTKorokoroStampSelectViewController(int page, QWidget *window);
    ~KTKorokoroStampSelectViewController();
    KTKorokoroStampSelectViewController(const KTKorokoroStampSelectViewController &) = delete;
    KTKorokoroStampSelectViewController &operator=(const KTKorokoroStampSelectViewController &) = delete;

    void setDelegate(KTKorokoroStampSelectViewControllerDelegate *delegate) { m_delegate = delegate; }
    int page() const { return m_page; }
    // The page's view, made on the first call (the caller's widgets own it);
    // making it sets up the grid and, on page 1, the first choice.
    QWidget *view();
    KTKorokoroStampCollectionView *stampCollectionView() const { return m_stampCollectionView; }

    // The cell the year's animal stands in on page 1.
    static int initialSelectionIndex();

private:
    void setupCollectionView();
    void collectionViewDidSelectItem(int index);

    KTKorokoroStampSelectViewControllerDelegate *m_delegate = nullptr;
    int m_page;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_view;
    QPointer<KTKorokoroStampCollectionView> m_stampCollectionView;
    vp::ScopedObserver m_pageObserver;
    vp::ScopedObserver m_selectObserver;
};
