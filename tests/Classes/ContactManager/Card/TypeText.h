// Typing any text into a widget as a keyboard without an input method does:
// one key press and release per character, carrying the character
// (QTest::keyClicks takes ASCII only).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void typeText(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}
