#include "Classes/SettingWindow/KTCMSettingWindow.h"

#include "Classes/JapaneseText/KTTextInputUtil.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextObject(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

namespace {

// The settings window is a window of its own on the accessibility bus (a
// plain widget would be announced as a filler), also as a sheet.
QAccessibleInterface *settingWindowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("KTCMSettingWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

KTCMSettingWindow::KTCMSettingWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    static const bool accessible = [] {
        QAccessible::installFactory(settingWindowAccessible);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("KTCMSettingWindow"));
    KTTextInputUtil::installMarkedTextTracker();
    // Key presses go to the focused widget first; the window sees them before.
    qApp->installEventFilter(this);
}

KTCMSettingWindow::~KTCMSettingWindow() { qApp->removeEventFilter(this); }

bool KTCMSettingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this && (w == focusWidget() || w == this))
            return sendKeyEvent(w, static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool KTCMSettingWindow::sendKeyEvent(QWidget *target, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Return && (mods & Qt::AltModifier))
        return true;
    QWidget *focus = focusWidget() ? focusWidget() : target;
    // A spin box edits in its inner line edit; the marked text lives there.
    const bool marked = KTTextInputUtil::hasMarkedTextIn(focus) || KTTextInputUtil::hasMarkedText();
    if (!isTextObject(focus) || marked)
        return false;
    const bool back = mods & Qt::ShiftModifier;
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                                     back ? Qt::ShiftModifier : Qt::NoModifier,
                                                     back ? QString() : QStringLiteral("\t")));
    return true;
}

void KTCMSettingWindow::closeEvent(QCloseEvent *event)
{
    emit windowWillClose();
    QWidget::closeEvent(event);
}
