// The window names of an X display, kept apart from the test because the X
// headers define names that clash with other code.
#include <QStringList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace {

// Calls visit with each mapped top-level window and its name.
void forEachNamedWindow(Display *display, const std::function<void(Window, const QString &)> &visit)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) == Success && data) {
            visit(children[i], QString::fromUtf8(reinterpret_cast<const char *>(data), int(items)));
            XFree(data);
        }
    }
    if (children)
        XFree(children);
}

} // namespace

// The names of the mapped top-level windows on the display.
QStringList windowNames()
{
    QStringList names;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return names;
    forEachNamedWindow(display, [&names](Window, const QString &name) { names << name; });
    XCloseDisplay(display);
    return names;
}

// Asks the mapped windows of that name to close, as a window manager's close
// button does (WM_DELETE_WINDOW); false when there is none.
bool closeWindowNamed(const QString &wanted)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    bool found = false;
    forEachNamedWindow(display, [&](Window window, const QString &name) {
        if (name != wanted)
            return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        found = true;
    });
    XFlush(display);
    XCloseDisplay(display);
    return found;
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
