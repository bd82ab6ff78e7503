// Clicks the cancel button of the progress panel as soon as it shows, as a
// user who changed their mind would.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>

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
