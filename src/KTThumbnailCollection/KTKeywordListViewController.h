// The keyword list of the template selector: one toggle button per keyword,
// sorted, in a grid of four columns of 32-point rows inside a scroll view,
// and a clear button. At most one keyword is chosen: choosing one drops any
// other, choosing the chosen one again drops it. Each change is told to the
// delegate with the chosen keyword, or the empty string when none is.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class KTKeywordButton;
class KTKeywordListViewController;
class QPushButton;
class QScrollArea;

class KTKeywordListViewControllerDelegate {
public:
    virtual ~KTKeywordListViewControllerDelegate() = default;
    virtual void keywordListView_didChangedKeyword(KTKeywordListViewController *list, const QString &keyword) = 0;
};

class KTKeywordListViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kRowHeight = 32;

    explicit KTKeywordListViewController(QWidget *parent = nullptr);

    void setDelegate(KTKeywordListViewControllerDelegate *delegate) { m_delegate = delegate; }
    KTKeywordListViewControllerDelegate *delegate() const { return m_delegate; }

    // Stores the keywords sorted and rebuilds the buttons (none chosen).
    void setKeywordList(const QStringList &keywords);
    QStringList keywordList() const { return m_keywordList; }
    const std::vector<KTKeywordButton *> &keywordButtons() const { return m_keywordButtons; }
    QPushButton *clearButton() const { return m_clearButton; }
    // The view the buttons are laid out in.
    QWidget *documentView() const { return m_documentView; }

    // The title of the first button that is on; empty when none is.
    QString selectedKeyword() const;
    // Turns every button off (the delegate is not told).
    void clearSelected();
    void updateClearButtonEnabled();

    void keywordButtonAction(KTKeywordButton *sender);
    void clearButtonAction();

private:
    void initView();
    void layoutButtons();

    KTKeywordListViewControllerDelegate *m_delegate = nullptr;
    QStringList m_keywordList;
    std::vector<KTKeywordButton *> m_keywordButtons;
    QScrollArea *m_keywordListScrollView;
    QWidget *m_documentView;
    QPushButton *m_clearButton;
};
