// The base of the views of the contact list that come with a layout of their
// own (the organization and department views): each subclass names its
// layout, and the view takes that name when it is first asked for.
#pragma once

#include <QString>
#include <QWidget>

class KTNibLoadedViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTNibLoadedViewController(QWidget *parent = nullptr) : QWidget(parent) {}

    // The layout's name; subclasses must answer it. The base reports the
    // omission and answers a null text.
    virtual QString nibName() const;
    // The view (this widget), named after its layout on first use.
    QWidget *view();

    // A new controller of the class, its view ready.
    template <typename Controller>
    static Controller *viewController(QWidget *parent = nullptr)
    {
        auto *c = new Controller(parent);
        c->view();
        return c;
    }

private:
    bool m_named = false;
};
