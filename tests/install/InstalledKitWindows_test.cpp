// The installed kit's windows end to end, on a real display (xvfb-run): the
// build installed into a prefix of the test's own, the installed command tool
// started from there against a loopback https server it trusts through the
// test-only certificate setting. An update offer opens the installed local
// update window with the server's page; its キャンセル button is clicked, or
// the window closed as a window manager closes it, and the tool reads either
// back as a cancel: it asks for no download and starts no updater. A due service message opens the
// installed message window, whose page answers itself; the tool keeps the
// answer. With the server stopped the check ends with an error at once.
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "InstalledKitFixture.h"
#include "TestSupport/OneFileZip.h"
#include "TestSupport/RealDisplayTest.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The X connection of this program.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// The mapped top-level windows of other programs whose title is the one given.
QList<xcb_window_t> windowsTitled(const QString &title)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QList<xcb_window_t> found;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return found;
    const xcb_atom_t name = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!viewable)
            continue;
        xcb_get_property_reply_t *property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], name, utf8, 0, 1024), nullptr);
        if (property) {
            const QString text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(property)),
                                                   xcb_get_property_value_length(property));
            if (text == title)
                found << children[i];
        }
        free(property);
    }
    free(tree);
    return found;
}

// What a window manager sends when the user closes a window by its title bar.
void closeAsTheWindowManagerDoes(xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
}

// A click of the first mouse button at a point of the window, as the X
// server delivers it to the program that owns the window.
void clickAt(xcb_window_t window, const QPoint &point)
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t *onRoot = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, int16_t(point.x()), int16_t(point.y())), nullptr);
    const QPoint global = onRoot ? QPoint(onRoot->dst_x, onRoot->dst_y) : point;
    free(onRoot);
    for (const auto &[type, state] : {std::pair<uint8_t, uint16_t>{XCB_BUTTON_PRESS, 0},
                                     std::pair<uint8_t, uint16_t>{XCB_BUTTON_RELEASE, XCB_BUTTON_MASK_1}}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = int16_t(global.x());
        event.root_y = int16_t(global.y());
        event.event_x = int16_t(point.x());
        event.event_y = int16_t(point.y());
        event.state = state;
        event.same_screen = 1;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(c);
}

// The window's キャンセル button: the last of the button row at the bottom
// right of the window, as the desktop's button order puts it after アップデート.
void clickTheCancelButton(xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr);
    ASSERT_NE(geometry, nullptr);
    const QPoint point(geometry->width - 30, geometry->height - 22);
    free(geometry);
    clickAt(window, point);
}

class InstalledKitWindowsBase : public installed_kit::Fixture {
protected:
    void SetUp() override
    {
        installed_kit::Fixture::SetUp();
        configure(server.baseURL() + QStringLiteral("/update"));
    }

    // The page views of the message window run as those of the other
    // tests do (no sandbox for root); having no setting for a test
    // certificate, they are told to take the loopback server's.
    int runAgent(const QStringList &arguments, const std::function<bool()> &whileRunning = {})
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--ignore-certificate-errors --no-sandbox --disable-gpu --disable-dev-shm-usage"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        return installed_kit::Fixture::runAgent(arguments, env, whileRunning);
    }
};

using InstalledKitWindows = RealDisplayTest<InstalledKitWindowsBase>;

TEST_F(InstalledKitWindows, AnUpdateOfferShowsTheServersPageAndItsCancelIsReadBack)
{
    // The questions are posted to /update: a newer build exists (and, were
    // the update chosen, its download address); the page about it is
    // fetched with the query in the address.
    server.handler = [](const QByteArray &target) {
        testing_https::Reply r;
        if (target.startsWith("/update?")) {
            r.body = "<html><body><h1>VarnoPellik 30</h1></body></html>";
            r.contentType = "text/html";
        } else if (target == "/update") {
            r.body = "<?xml version=\"1.0\"?><root><Boolean>1</Boolean></root>";
            r.contentType = "text/xml";
        } else {
            r.status = 404;
        }
        return r;
    };
    const struct {
        const char *way;
        void (*cancel)(xcb_window_t);
    } ways[] = {{"the キャンセル button", clickTheCancelButton}, {"the window's close", closeAsTheWindowManagerDoes}};
    for (const auto &way : ways) {
        const qsizetype before = server.targets().size();
        int windows = 0;
        const int status = runAgent({QStringLiteral("--check")}, [&] {
            // Cancelled only once the window shows the server's page.
            if (server.targets().size() < before + 3)
                return false;
            const QList<xcb_window_t> shown = windowsTitled(QStringLiteral("アップデート"));
            windows = int(shown.size());
            for (xcb_window_t w : shown)
                way.cancel(w);
            return !shown.isEmpty();
        });
        EXPECT_EQ(status, 0) << way.way;
        EXPECT_EQ(windows, 1) << way.way;
        QStringList asked;
        for (const QByteArray &t : server.targets().mid(before))
            asked << QString::fromLatin1(t);
        // The offer and the tool's question about a page, then the page in
        // the window; after the cancel no download address is asked for.
        ASSERT_EQ(asked.size(), 3) << way.way << ": " << qPrintable(asked.join(u' '));
        EXPECT_EQ(asked.mid(0, 2), QStringList(2, QStringLiteral("/update"))) << way.way;
        EXPECT_TRUE(asked.last().startsWith(QLatin1String("/update?ProductCode=VARNO29&")))
            << way.way << ": " << qPrintable(asked.last());
    }
}

TEST_F(InstalledKitWindows, ADueMessageOpensTheMessageWindowAndItsAnswerIsKept)
{
    const QByteArray page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>お知らせ</title></head><body>"
        "<input type=checkbox class=NoReviewCheck checked><button class=CloseButton>閉じる</button>"
        "<script>window.addEventListener('load', function() {"
        "document.getElementsByClassName('CloseButton')[0].click(); });</script></body></html>";
    const QByteArray messages = "<?xml version=\"1.0\"?><pvqData><message id=\"due\" startDateTime=\"2000-01-01T00:00:00\" "
                                "endDateTime=\"2999-01-01T00:00:00\" repeatCount=\"3\" repeatSpan=\"0:0:0:0\" source=\""
        + server.baseURL().toUtf8() + "/pages/due.html\" placement=\"center\" animation=\"none\" width=\"400\" "
                                      "height=\"300\" hasWindowTitle=\"1\"/></pvqData>";
    const QByteArray archive = test_support::oneFileZip("pvqdata.xml", messages);
    ASSERT_FALSE(archive.isEmpty());
    server.handler = [&](const QByteArray &target) {
        testing_https::Reply r;
        if (target == "/messages/pvqlist.zip") {
            r.body = archive;
        } else if (target.startsWith("/pages/due.html")) {
            r.body = page;
            r.contentType = "text/html; charset=utf-8";
        } else {
            r.status = 404;
        }
        return r;
    };
    const int status = runAgent({QStringLiteral("--messages"), server.baseURL() + QStringLiteral("/messages/pvqlist.zip")});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(server.requestCount("/pages/due.html?id=due"), 1);
    // The answer, kept in the tool's state for the kit's application id.
    QDirIterator states(home.filePath(QStringLiteral("config")), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (states.hasNext())
        files << states.next();
    bool kept = false;
    for (const QString &file : files) {
        const auto state = vp::PropertyList::readFile(file);
        const QVariantMap shown = state ? state->toMap().value(QStringLiteral("due")).toMap() : QVariantMap();
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown.value(QStringLiteral("count")).toInt(), 1);
            EXPECT_TRUE(shown.value(QStringLiteral("noMore")).toBool());
            kept = true;
        }
    }
    EXPECT_TRUE(kept) << qPrintable(files.join(u' '));
}

TEST_F(InstalledKitWindows, WithTheServerStoppedTheCheckEndsAtOnceWithAnError)
{
    server.close();
    EXPECT_EQ(runAgent({QStringLiteral("--check")}), 1);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
