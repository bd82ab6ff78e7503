#include "Classes/Util/KTWindowControllerUtil.h"

#include "KTOperation/KTOperationAPIConstants.h"

#include <QApplication>
#include <QWidget>

QString KTWindowControllerUtil::activeFrontWindow()
{
    QWidget *front = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
    if (!front && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow()) {
                front = w;
                break;
            }
    }
    if (isWindowOfKind(front, "KTCMListWindow"))
        return kOperationAPIActiveWindowAddressBook;
    if (isWindowOfKind(front, "KTDEDesignWindow"))
        return kOperationAPIActiveWindowDesign;
    return kOperationAPIActiveWindowOther;
}

bool KTWindowControllerUtil::isWindowOfKind(const QWidget *window, const char *kind)
{
    return window && (window->inherits(kind) || window->objectName() == QLatin1String(kind));
}

void KTWindowControllerUtil::closeFaultWindowByVirsionBrowser(const QMetaObject *windowClass)
{
    if (!windowClass || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->metaObject() == windowClass && !w->property("ktWindowController").isValid())
            w->close();
}
