// Choosing a view type of the address-book window as a user does, for the
// window tests.
#pragma once

#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewTypes.h"

#include <QToolButton>

#include <gtest/gtest.h>

// Clicks the view selector's button of that title ("贈答", "挨拶状", ...).
inline void chooseViewType(KTCMMainWindowController *c, const QString &title)
{
    for (QToolButton *b : c->viewTypes().viewSelector()->findChildren<QToolButton *>())
        if (b->text() == title) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no view button " << title.toStdString();
}
