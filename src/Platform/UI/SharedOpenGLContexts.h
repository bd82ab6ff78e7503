// Qt's web engine draws through OpenGL contexts shared with the application's
// global one. Qt makes that context while the application starts when
// Qt::AA_ShareOpenGLContexts is set, which loads the GL driver and costs a
// large part of the program's start; the program makes it instead just
// before it first loads a plugin that brings the web engine.
#pragma once

namespace vp {

// Makes the application's global share context, once; call it before the
// web engine loads.
void prepareSharedOpenGLContexts();

} // namespace vp
