// The store's binary value form: a value decoded encodes to bytes that decode
// to the same value.
#include "FuzzSupport.h"

#include "ValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool ok = false;
    const QVariant v = vp::codec::decode(fuzz::bytes(data, size), &ok);
    if (!ok)
        return 0;
    bool encoded = false;
    const QByteArray again = vp::codec::encode(v, &encoded);
    if (!encoded)
        return 0;
    bool ok2 = false;
    const QVariant w = vp::codec::decode(again, &ok2);
    if (!ok2)
        fuzz::failed(QStringLiteral("an encoded value does not decode"));
    if (vp::codec::encode(w) != again)
        fuzz::failed(QStringLiteral("a value changes on a second round trip"));
    return 0;
}
