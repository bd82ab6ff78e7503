// Appearance and screen questions.
#include "KTCommon/KTSystemUtil.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <mutex>

bool KTSystemUtil::isSystemDarkMode()
{
    const QVariantMap global = vp::UserDefaults::standard().persistentDomainForName(QStringLiteral("NSGlobalDomain"));
    const QVariant style = global.value(QStringLiteral("AppleInterfaceStyle"));
    // A missing key gives an invalid QVariant, which fails this type test and so counts as light.
    if (style.typeId() != QMetaType::QString)
        return false;
    return style.toString().compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0;
}

bool KTSystemUtil::isCurrentEffectiveAppearanceDark()
{
    // The palette belongs to the GUI application; with no application, or only a console one, the
    // answer is false.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Compares the two colours instead of using a fixed threshold: a window of 30 with text of 230
    // is dark, equal values are not.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool KTSystemUtil::isRetinaDisplay()
{
    static std::once_flag once;
    static bool retina = false;
    // The first call settles the answer for the whole process, so it belongs after the application
    // object has been created.
    std::call_once(once, [] {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            retina = screen->devicePixelRatio() > 1.0;
    });
    return retina;
}
