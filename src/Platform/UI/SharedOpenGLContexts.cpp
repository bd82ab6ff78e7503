// The global share context made on demand (see SharedOpenGLContexts.h).
#include "Platform/UI/SharedOpenGLContexts.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// QtGui exports the setter of the global share context that the application
// object uses; its declaration lives in QtGui's private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace vp {

namespace {
void deleteSharedContext()
{
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}
} // namespace

void prepareSharedOpenGLContexts()
{
    if (!QCoreApplication::instance() || QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Gone before the windowing system is, as the application's own would be.
    qAddPostRoutine(deleteSharedContext);
    // Qt::AA_ShareOpenGLContexts is not set: Qt refuses it once the
    // application runs, and the web engine only needs the context itself.
}

} // namespace vp
