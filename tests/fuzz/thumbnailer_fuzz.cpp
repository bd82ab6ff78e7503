// Files a file manager hands the design thumbnailer: any file gives a
// picture within the asked size or none, never a crash or a hang.
#include "FuzzSupport.h"

#include "ThumbnailProvider.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "thumbnailer_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    const QString path = fuzz::scratchFile(data, size, ".vrd29");
    const std::optional<QImage> image = ThumbnailProvider::provideThumbnailForFile(path, QSizeF(128, 128));
    if (image && (image->width() > 128 || image->height() > 128))
        fuzz::failed(QStringLiteral("a thumbnail larger than asked for"));
    return 0;
}
