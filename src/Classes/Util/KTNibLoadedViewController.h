// The base of the list view controllers of the contact list: each subclass
// names its layout and builds its view from it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class KTNibLoadedViewController : public QObject {
    Q_OBJECT
public:
    explicit KTNibLoadedViewController(QObject *parent = nullptr) : QObject(parent) {}
    ~KTNibLoadedViewController() override;

    // The layout's name; subclasses must answer it. The base reports the
    // omission and answers a null text.
    virtual QString nibName() const;
    // The view, built by loadView() on first use.
    QWidget *view();

    // A new controller of the class, with its view built.
    template <typename Controller>
    static Controller *viewController(QObject *parent = nullptr)
    {
        auto *c = new Controller(parent);
        c->view();
        return c;
    }

protected:
    // Builds the view of the layout named by nibName(); the base makes an empty view.
    virtual QWidget *loadView();

private:
    QPointer<QWidget> m_view;
};
