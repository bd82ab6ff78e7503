// The note that a picture taken from a file, a paste or a drop cannot be
// read (damaged, or more pixels than the program decodes), shown on the
// window without blocking it.
#pragma once

#include "Platform/Foundation/Error.h"

class QWidget;

namespace KTUnreadablePictureAlert {

// A window-modal warning on window's window with the reason as its detail.
void show(QWidget *window, const vp::Error &error);

} // namespace KTUnreadablePictureAlert
