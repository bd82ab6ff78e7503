// What the exchange window tests do with the progress panel: cancel it as
// soon as it shows, or read what it said when it closed.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// The caption the progress panel showed each time it closed, while this
// lives.
class ProgressCaptionsAtClose : public QObject {
public:
    ProgressCaptionsAtClose() { qApp->installEventFilter(this); }
    ~ProgressCaptionsAtClose() override { qApp->removeEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->objectName() == QLatin1String("ProgressPanelController"))
            if (auto *label = static_cast<QWidget *>(watched)->findChild<QLabel *>(QStringLiteral("ProgressCaption")))
                captions << label->text();
        return false;
    }
};

// Clicks the cancel button of the progress panel as soon as it shows, as a
// user who changed their mind would.
class CancelWhenProgressShows : public QObject {
public:
    CancelWhenProgressShows() { qApp->installEventFilter(this); }
    ~CancelWhenProgressShows() override { qApp->removeEventFilter(this); }
    bool clicked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ProgressPanelController") &&
            !clicked) {
            auto *panel = static_cast<QWidget *>(watched);
            if (auto *button = panel->findChild<QPushButton *>(QStringLiteral("CancelButton"))) {
                clicked = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        return false;
    }
};
