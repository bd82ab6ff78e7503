// The predicate parser: the printed form of any predicate it reads reads
// again to a predicate that prints the same.
#include "FuzzSupport.h"

#include "Platform/Store/Predicate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const auto p = vp::Predicate::fromFormat(text);
    if (!p.ok())
        return 0;
    const QString printed = p->predicateFormat();
    const auto again = vp::Predicate::fromFormat(printed);
    if (!again.ok())
        fuzz::failed(QStringLiteral("%1 prints as %2, which does not parse: %3")
                         .arg(text, printed, again.error().localizedDescription()));
    if (again->predicateFormat() != printed)
        fuzz::failed(QStringLiteral("%1 prints as %2, which reads back as %3").arg(text, printed, again->predicateFormat()));
    return 0;
}
