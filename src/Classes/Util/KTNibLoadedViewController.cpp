// The base of the list view controllers.
#include "Classes/Util/KTNibLoadedViewController.h"

#include "KTLog/KTLogLevel.h"

KTNibLoadedViewController::~KTNibLoadedViewController()
{
    if (m_view && !m_view->parent())
        delete m_view.data();
}

QString KTNibLoadedViewController::nibName() const
{
    KTAppLogError(QStringLiteral("nibName must be overriden by subclass"));
    return QString();
}

QWidget *KTNibLoadedViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        if (m_view)
            m_view->setObjectName(nibName());
    }
    return m_view;
}

QWidget *KTNibLoadedViewController::loadView()
{
    return new QWidget;
}
