// Pictures from outside (files, downloads, pastes), SVG drawings among them:
// any input gives a picture within the size asked for or an error, and an
// SVG drawing is decoded only after its outside references are dropped.
#include "FuzzSupport.h"

#include "Platform/Graphics/Image.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pictures_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(128, 128);
    options.maxDecodedBytes = 16 * 1024 * 1024;
    const auto picture = vp::ImageIO::readData(fuzz::bytes(data, size), options);
    if (picture.ok() && (picture.value().width() > 128 || picture.value().height() > 128))
        fuzz::failed(QStringLiteral("a picture came back larger than asked for"));
    return 0;
}
