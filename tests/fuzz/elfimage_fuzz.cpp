// The plugin loader's length check of ELF shared objects reads files that
// anyone may have placed in a plugin folder: every input is answered without
// a read past its end, and an image called whole has its headers inside it.
#include "FuzzSupport.h"

#include "Platform/Foundation/ElfImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly size bytes, so that a read past the end is caught.
    const QByteArray bytes = fuzz::bytes(data, size);
    const auto *image = reinterpret_cast<const unsigned char *>(bytes.constData());
    const vp::ElfImageCheck answer = vp::checkElfImage(size ? image : nullptr, qint64(size));
    if (answer == vp::ElfImageCheck::Whole && size < 52)
        fuzz::failed(QStringLiteral("an image shorter than an ELF header called whole"));
    return 0;
}
