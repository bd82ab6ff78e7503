// The inspectors drawn on a real X display (run under xvfb-run): a design
// window shows the picture, mask, QR code and shape inspectors for items
// selected on its canvas; each settings area, grabbed from the screen, holds
// a real drawing (not one flat colour) and is kept as a PNG beside the tests.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEItemInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDETextInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDESenderInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEMaskInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEQRCodeInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"

#include <QAbstractButton>

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

namespace {

// Adds a visible window and reading back from the screen to the shared inspector fixture. The
// tests select items, grab the settings area and pass the picture to expectDrawn.
class InspectorScreenshot : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        // Both conditions count: DISPLAY may be set while Qt runs on another platform plugin, such
        // as offscreen. The skip returns before the base SetUp, so no window is made, and the test
        // body does not run.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        // The base SetUp has to come first, as the window used on the next line is expected from
        // it.
        InspectorWindowTest::SetUp();
        QMainWindow *w = window->window();
        w->resize(1000, 700);
        w->show();
        // Until the window is exposed the screen has nothing of it to grab. A failure here keeps
        // the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    // The settings area as the screen shows it.
    QImage grabSettings()
    {
        QWidget *area = window->settingScrollView();
        // Handles pending layout and resize events first, so the area has its final place and size
        // before it is painted and measured.
        QCoreApplication::processEvents();
        area->repaint();
        QCoreApplication::processEvents();
        const QPoint origin = area->mapToGlobal(QPoint(0, 0));
        QScreen *screen = area->screen();
        // Window 0 means the whole screen, so the position must be global, and whatever covers the
        // area would be in the picture too.
        return screen->grabWindow(0, origin.x(), origin.y(), area->width(), area->height()).toImage();
    }

    // A widget as the screen shows it.
    static QImage grabWidget(QWidget *w)
    {
        QCoreApplication::processEvents();
        w->repaint();
        QCoreApplication::processEvents();
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        return w->screen()->grabWindow(0, origin.x(), origin.y(), w->width(), w->height()).toImage();
    }
    // The dark pixels' mean column, -1 without any.
    static double inkColumn(const QImage &image)
    {
        // Dark means a grey value under 110. Dark pixels in columns 2, 4 and 9 give a mean of 5,
        // whatever rows they are in.
        double sum = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 110) {
                    sum += x;
                    ++n;
                }
        // Without dark pixels there is nothing to divide by; -1 cannot be mistaken for a column.
        return n ? sum / n : -1;
    }

    // Colours and the share of the commonest one: a drawn pane has text,
    // frames and controls, a blank one is a single colour.
    static void expectDrawn(const QImage &image, const QString &name)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on to its next
        // inspector. It also keeps an empty image away from the division below.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        const QString folder = QStringLiteral(VP_BINARY_DIR "/tests/screenshots");
        QDir().mkpath(folder);
        // Saved before the checks, so a picture that fails them can still be looked at.
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        int commonest = 0;
        for (int n : counts)
            commonest = std::max(commonest, n);
        EXPECT_GT(counts.size(), 16) << name.toStdString();
        // The cast is needed, since integer division would give 0 for nearly every picture. In an
        // area of 200 x 100 the commonest colour must cover fewer than 19,000 of the 20,000
        // pixels.
        EXPECT_LT(double(commonest) / (image.width() * image.height()), 0.95) << name.toStdString();
    }
};

} // namespace

TEST_F(InspectorScreenshot, EveryInspectorDrawsItsControls)
{
    auto picture = add<KTDEImage>(QRectF(20, 20, 100, 80));
    // The largest components are 2 * 119 = 238 and 2 * 89 = 178, so no colour value overflows and
    // every pixel has its own colour.
    QImage photo(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(2 * x, 2 * y, 160));
    picture->setImage(photo);
    auto second = add<KTDEImage>(QRectF(20, 150, 100, 80));
    second->setImage(photo);
    auto code = add<KTDEQRCode>(QRectF(150, 20, 60, 60));
    code->setField(KTDEQRPayload::SenderName, QStringLiteral("Yamada"));
    auto rect = add<KTDERectangle>(QRectF(150, 150, 60, 40));

    // select returns the inspector now shown; qobject_cast gives null for another type, so this
    // checks which inspector was chosen before its picture is taken.
    ASSERT_TRUE(qobject_cast<KTDEImageInspectorController *>(select({picture.get()})));
    expectDrawn(grabSettings(), QStringLiteral("picture-inspector"));

    ASSERT_TRUE(qobject_cast<KTDEQRCodeInspectorController *>(select({code.get()})));
    expectDrawn(grabSettings(), QStringLiteral("qrcode-inspector"));

    ASSERT_TRUE(qobject_cast<KTDEShapeInspectorController *>(select({rect.get()})));
    expectDrawn(grabSettings(), QStringLiteral("shape-inspector"));

    // The returned inspector is not used, because making the mask replaces it. The mask inspector
    // is therefore looked up in the scroll view afterwards.
    select({second.get()});
    window->settingsArea().createMask(11);
    ASSERT_TRUE(qobject_cast<KTDEMaskInspectorController *>(window->settingScrollView()->widget()));
    expectDrawn(grabSettings(), QStringLiteral("mask-inspector"));
}

TEST_F(InspectorScreenshot, AddressNameAndSenderInspectorsDrawTheirControls)
{
    auto address = add<KTDEAutoAddress>(QRectF(200, 40, 60, 260));
    auto name = add<KTDEAutoName>(QRectF(120, 40, 60, 260));
    auto sender = add<KTDESender>(QRectF(20, 40, 60, 260));

    // The sender is selected as well, yet the address inspector has to win. The sender's own
    // inspector appears below, when it is selected alone.
    ASSERT_TRUE(qobject_cast<KTDEAddressInspectorController *>(select({address.get(), sender.get()})));
    expectDrawn(grabSettings(), QStringLiteral("address-inspector"));

    ASSERT_TRUE(qobject_cast<KTDENameInspectorController *>(select({name.get(), sender.get()})));
    expectDrawn(grabSettings(), QStringLiteral("name-inspector"));

    ASSERT_TRUE(qobject_cast<KTDESenderInspectorController *>(select({sender.get()})));
    expectDrawn(grabSettings(), QStringLiteral("sender-inspector"));
}

TEST_F(InspectorScreenshot, AlignmentPicturesAndTheSenderFontPageAreDrawn)
{
    auto text = add<KTDETextArea>(QRectF(20, 20, 120, 40));
    text->setContents(vp::AttributedString(QStringLiteral("謹賀新年")));
    auto field = add<KTDESubitem>(QRectF(20, 100, 120, 20));
    auto sender = add<KTDESender>(QRectF(200, 40, 60, 260));

    // The pointer is kept for its alignment buttons and used only until the next selection.
    auto *inspector = qobject_cast<KTDETextInspectorController *>(select({text.get()}));
    ASSERT_TRUE(inspector);
    expectDrawn(grabSettings(), QStringLiteral("text-inspector"));
    // Lines flush left have their ink further left than lines flush right.
    const double left = inkColumn(grabWidget(inspector->alignmentButtons()->button(KTDETextInspectorController::kLeft)));
    const double right = inkColumn(grabWidget(inspector->alignmentButtons()->button(KTDETextInspectorController::kRight)));
    // inkColumn gives -1 for a button without a drawing, and a left value of -1 would pass the
    // comparison below. Both buttons must therefore show some ink first.
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    // The two means must be more than one column apart.
    EXPECT_LT(left + 1, right);

    auto *fields = qobject_cast<KTDEItemInspectorController *>(select({field.get()}));
    ASSERT_TRUE(fields);
    // Tabs are selected by their visible title, so this text has to match the inspector's own. The
    // page must be switched before the grab, or the picture shows the page that was open before.
    ASSERT_TRUE(fields->selectTab(QStringLiteral("文字")));
    expectDrawn(grabSettings(), QStringLiteral("field-text-inspector"));

    auto *senders = qobject_cast<KTDESenderInspectorController *>(select({sender.get()}));
    ASSERT_TRUE(senders);
    // The sender inspector's first picture, in the test above, is taken without choosing a tab;
    // this one covers its font page.
    ASSERT_TRUE(senders->selectTab(QStringLiteral("フォント")));
    expectDrawn(grabSettings(), QStringLiteral("sender-font-inspector"));
}
