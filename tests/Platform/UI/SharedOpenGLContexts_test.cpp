// The web engine's global share context: none while the program starts, one
// made on demand before the web engine loads, and the same one after that.
#include "Platform/UI/SharedOpenGLContexts.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

TEST(SharedOpenGLContexts, MadeOnDemandOnceAndNotAtStart)
{
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    vp::prepareSharedOpenGLContexts();
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    ASSERT_NE(context, nullptr);
    vp::prepareSharedOpenGLContexts();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), context);
}
