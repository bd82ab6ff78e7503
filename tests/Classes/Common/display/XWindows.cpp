// The window names of an X display, kept apart from the test because the X
// headers define names that clash with other code.
#include <QStringList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The names of the mapped top-level windows on the display.
QStringList windowNames()
{
    QStringList names;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return names;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(display, children[i], netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success && data) {
                names << QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
                XFree(data);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return names;
}


// True once a client can connect to the display.
bool displayAnswers()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
