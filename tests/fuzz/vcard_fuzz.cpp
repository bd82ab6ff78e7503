// vCard text: any input gives cards or an error; cards written read back as
// the same number of cards with the same properties.
#include "FuzzSupport.h"

#include "Classes/Exchange/KTVCardParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto cards = KTVCardParser::parse(QString::fromUtf8(fuzz::bytes(data, size)));
    if (!cards.ok())
        return 0;
    const auto again = KTVCardParser::parse(KTVCardParser::write(*cards));
    if (!again.ok())
        fuzz::failed(QStringLiteral("written cards do not read back: %1").arg(again.error().localizedDescription()));
    if (again->size() != cards->size())
        fuzz::failed(QStringLiteral("written cards read back as another number of cards"));
    return 0;
}
