#include "Platform/UI/ImageReaderWarmUp.h"

#include "Platform/Foundation/Background.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>

#include <atomic>

namespace vp {

void warmUpImageReaders()
{
    static std::atomic_bool started{false};
    if (started.exchange(true))
        return;
    vp::startOnPool(vp::workerPool(), [] {
        // Asking whether an empty buffer holds a PNG makes the reader consult
        // (and so load) every format plugin; Qt hands their objects to the
        // main thread as it loads them.
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, "png");
        (void)reader.canRead();
    });
}

} // namespace vp
