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

// Waits until the page shows at the size of the widget that takes its input
// and has drawn two frames since: before that, the engine drops mouse events
// (a click right after the view is first shown went nowhere on a busy machine).
inline void waitUntilPageTakesInput(Platform::WebView *view, QWidget *target)
{
    const QString sized = QStringLiteral("document.visibilityState === 'visible' && window.innerWidth === %1"
                                         " && window.innerHeight === %2")
                              .arg(target->width())
                              .arg(target->height());
    ASSERT_TRUE(test_support::waitUntil([&] { return evaluateInPage(view, sized).toBool(); }));
    evaluateInPage(view, QStringLiteral("window.__vpFramesDrawn = false; requestAnimationFrame(function () {"
                                        " requestAnimationFrame(function () { window.__vpFramesDrawn = true; }); }); true"));
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return evaluateInPage(view, QStringLiteral("window.__vpFramesDrawn === true")).toBool(); }));
}

// A real click in the middle of the index-th element of the class, once the
// page takes input.
inline void clickElementOfClass(Platform::WebView *view, const QString &className, int index = 0)
{
    QWidget *target = view->focusProxy();
    ASSERT_NE(target, nullptr);
    waitUntilPageTakesInput(view, target);
    const QVariantMap box = evaluateInPage(view, QStringLiteral("(function () { var r = document.getElementsByClassName('%1')[%2]"
                                                                ".getBoundingClientRect(); return {x: r.left + r.width / 2,"
                                                                " y: r.top + r.height / 2}; })()")
                                                     .arg(className)
                                                     .arg(index))
                                .toMap();
    ASSERT_FALSE(box.isEmpty()) << className.toStdString();
    const QPoint at(qRound(box.value(QStringLiteral("x")).toDouble()), qRound(box.value(QStringLiteral("y")).toDouble()));
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}
