// A page controller: a list of entries (texts that are also their
// identifiers), one of them shown. The delegate makes the view of an
// identifier once; the same view is shown again for every entry with that
// identifier. Going back, forward or to an entry on the user's behalf tells
// the delegate that the transition ended; setSelectedIndex only shows.
#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QStackedLayout;

namespace vp {

class PageController : public QWidget {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual QString pageControllerIdentifierForObject(PageController *, const QString &object) { return object; }
        // The view shown for that identifier; the page controller owns it.
        virtual QWidget *pageControllerViewControllerForIdentifier(PageController *, const QString &identifier) = 0;
        virtual void pageControllerDidTransitionToObject(PageController *, const QString &) {}
        virtual void pageControllerDidEndLiveTransition(PageController *) {}
    };

    explicit PageController(QWidget *parent = nullptr);

    void setDelegate(Delegate *delegate) { m_delegate = delegate; }
    QStringList arrangedObjects() const { return m_arrangedObjects; }
    void setArrangedObjects(const QStringList &objects);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QWidget *selectedView() const;
    // The view made for an identifier, if one was made.
    QWidget *viewForIdentifier(const QString &identifier) const { return m_views.value(identifier); }

    // Transitions the user asked for: the delegate hears of each.
    void navigateBack();
    void navigateForward();
    void navigateToIndex(int index);

private:
    void transition(int index);

    Delegate *m_delegate = nullptr;
    QStackedLayout *m_stack;
    QStringList m_arrangedObjects;
    int m_selectedIndex = -1;
    QHash<QString, QPointer<QWidget>> m_views;
};

} // namespace vp
