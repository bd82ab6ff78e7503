// Reading the message file and its repeat spans.
#include "KVMT/PVQMessages.h"

#include "Common/KVMTLog/KVMTLogger.h"
#include "Platform/Foundation/FileIO.h"

#include <QStringList>

std::vector<PVQXmlNode> PVQMessageXmlParser::fetchAllMessages() const
{
    // Larger files than 16 MiB are not parsed; the limit bounds the memory one message file can
    // take.
    const vp::FileIO::ReadResult read = vp::FileIO::readWhole(m_xmlfilepath, 16 * 1024 * 1024);
    if (!read.ok()) {
        KVMTLogError(QStringLiteral("Xml Parge Error: : %1 code : %2").arg(QStringLiteral("NSCocoaErrorDomain")).arg(260));
        return {};
    }
    const vp::Result<PVQXmlNode> root = PVQXml::parse(QString::fromUtf8(read.bytes));
    if (!root) {
        KVMTLogError(QStringLiteral("Xml Parge Error: : %1 code : %2").arg(root.error().domain()).arg(root.error().code()));
        return {};
    }
    std::vector<PVQXmlNode> messages;
    if (root->name != QLatin1String("pvqData"))
        return messages;
    // Only direct children of the root count; a "message" nested deeper is not collected.
    for (const PVQXmlNode &child : root->children) {
        if (child.kind == PVQXmlNode::Element && child.name == QLatin1String("message"))
            messages.push_back(child);
    }
    return messages;
}

// For example "1:2:30:5" is 86400 + 7200 + 1800 + 5 = 95405. The parts are not held to a range, so
// "0:0:90:0" is simply 5400.
qint32 PVQDateParser::repeatSpanTime(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Empty parts are kept by split: "::5:" has four and gives 300, while "5:00" has two and gives
    // 0.
    if (parts.size() != 4) {
        KVMTLogError(QStringLiteral("Error : %1 format is different").arg(text));
        return 0;
    }
    // Each part as a decimal integer: leading blanks and a sign allowed, the
    // digits that follow read, anything unreadable 0.
    auto readInt = [](const QString &part) -> qint64 {
        const QString t = part.trimmed();
        qsizetype i = 0;
        bool negative = false;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            negative = t.at(i++) == QLatin1Char('-');
        qint64 value = 0;
        // Stops at the first other character, so "12x" is 12. The code point test shuts out
        // non-ASCII digits, which isDigit accepts but the subtraction would misread. The bound on
        // value stops long digit runs before they could overflow the 64-bit sums.
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128 && value < 1000000000)
            value = value * 10 + (t.at(i++).unicode() - '0');
        return negative ? -value : value;
    };
    const qint64 total = readInt(parts.at(0)) * 86400 + readInt(parts.at(1)) * 3600 + readInt(parts.at(2)) * 60
        + readInt(parts.at(3));
    return qint32(total);
}
