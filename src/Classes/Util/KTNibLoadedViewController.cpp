// The base of the contact list's views that come with a layout.
#include "Classes/Util/KTNibLoadedViewController.h"

#include "KTLog/KTLogLevel.h"

QString KTNibLoadedViewController::nibName() const
{
    KTAppLogError(QStringLiteral("nibName must be overriden by subclass"));
    return QString();
}

QWidget *KTNibLoadedViewController::view()
{
    // Named here, not in the constructor, where the subclass's name is not known yet.
    if (!m_named) {
        m_named = true;
        setObjectName(nibName());
    }
    return this;
}
