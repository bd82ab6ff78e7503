// Text decoding in every Japanese and Unicode encoding, the encoding
// detection, and encoding back what was decoded.
#include "FuzzSupport.h"

#include "Platform/Foundation/TextEncoding.h"

// No decoded or encoded result is compared here, so an input fails only by crashing, hanging or
// tripping a check inside the codecs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using vp::Encoding;
    using vp::TextEncoding;
    static const QList<Encoding> encodings{Encoding::UTF8,          Encoding::ShiftJIS,          Encoding::JapaneseEUC,
                                           Encoding::ISO2022JP,     Encoding::Unicode,           Encoding::UTF16BigEndian,
                                           Encoding::UTF16LittleEndian, Encoding::UTF32,         Encoding::ASCII,
                                           Encoding::ISOLatin1,     Encoding::WindowsCP1252,     Encoding::MacOSRoman,
                                           Encoding::NonLossyASCII};
    const QByteArray in = fuzz::bytes(data, size);
    (void)TextEncoding::detect(in, {Encoding::ShiftJIS, Encoding::JapaneseEUC, Encoding::UTF8});
    // Each encoding gets the whole input, whatever the detection answered, so decoders also meet
    // bytes meant for another encoding.
    for (Encoding e : encodings) {
        // Declared inside the loop so that an error from one encoding cannot make the next one
        // skip its encoding step.
        vp::Error error;
        const QString text = TextEncoding::decode(in, e, &error);
        (void)TextEncoding::decode(in, e, nullptr, true);
        // Only text from a decode that reported no error is encoded back; the second decode above
        // runs either way.
        if (!error.isNull())
            continue;
        (void)TextEncoding::encode(text, e, nullptr, true);
        (void)TextEncoding::firstUnconvertible(text, e);
    }
    return 0;
}
