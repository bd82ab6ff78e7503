// The window names and frames of an X display, kept apart from the test because the X
// headers define names that clash with other code.
#include <QRect>
#include <QStringList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>

namespace {

// The program's windows come and go while they are looked at: a window gone
// between listing it and asking after it is an error the asking call
// answers (it returns 0), not one that ends the test (Xlib's own handler
// exits).
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

Display *openDisplay()
{
    XSetErrorHandler(ignoreError);
    return XOpenDisplay(nullptr);
}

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
    Display *display = openDisplay();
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
    Display *display = openDisplay();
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
    Display *display = openDisplay();
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

// Whether a window manager runs on the display: it names its check window
// on the root window.
bool windowManagerRuns()
{
    Display *display = openDisplay();
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &items, &after, &data) == Success &&
                      data && items == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return runs;
}

// The frame the window manager put around the mapped window of that name,
// in root coordinates: the window manager's list of client windows, each
// followed up to the child of the root that holds it. Empty when none.
QRect frameOfWindowNamed(const QString &wanted)
{
    Display *display = openDisplay();
    if (!display)
        return {};
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    QRect frame;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *list = nullptr;
    if (XGetWindowProperty(display, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &list) ==
            Success &&
        list) {
        const auto *clients = reinterpret_cast<const Window *>(list);
        for (unsigned long i = 0; i < count && frame.isEmpty(); ++i) {
            unsigned char *name = nullptr;
            unsigned long length = 0;
            XWindowAttributes attributes;
            const bool named = XGetWindowProperty(display, clients[i], netName, 0, 1024, False, utf8, &type, &format,
                                                  &length, &after, &name) == Success &&
                               name && QString::fromUtf8(reinterpret_cast<const char *>(name), int(length)) == wanted;
            if (name)
                XFree(name);
            if (!named || !XGetWindowAttributes(display, clients[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Window top = clients[i];
            for (;;) {
                Window r = 0, parent = 0, *children = nullptr;
                unsigned int n = 0;
                if (!XQueryTree(display, top, &r, &parent, &children, &n))
                    break;
                if (children)
                    XFree(children);
                if (parent == root || parent == 0)
                    break;
                top = parent;
            }
            if (XGetWindowAttributes(display, top, &attributes))
                frame = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        XFree(list);
    }
    XCloseDisplay(display);
    return frame;
}
