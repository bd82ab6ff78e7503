// Helpers of the tests that drive a web page in a Platform::WebView on a
// real display: a script's value, and a real mouse click on an element.
#pragma once

#include "Platform/WebView/WebView.h"
#include "TestSupport/WaitUntil.h"

#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

// The completion value of the script in the view's main frame.
inline QVariant evaluateInPage(Platform::WebView *view, const QString &script)
{
    bool done = false;
    QVariant value;
    view->evaluateJavaScript(script, [&](const QVariant &v, const QString &) {
        value = v;
        done = true;
    });
    EXPECT_TRUE(test_support::waitUntil([&] { return done; }));
    return value;
}

// A real click in the middle of the index-th element of the class.
inline void clickElementOfClass(Platform::WebView *view, const QString &className, int index = 0)
{
    const QVariantMap box = evaluateInPage(view, QStringLiteral("(function () { var r = document.getElementsByClassName('%1')[%2]"
                                                                ".getBoundingClientRect(); return {x: r.left + r.width / 2,"
                                                                " y: r.top + r.height / 2}; })()")
                                                     .arg(className)
                                                     .arg(index))
                                .toMap();
    ASSERT_FALSE(box.isEmpty()) << className.toStdString();
    QWidget *target = view->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint at(qRound(box.value(QStringLiteral("x")).toDouble()), qRound(box.value(QStringLiteral("y")).toDouble()));
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}
