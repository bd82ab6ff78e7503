#include "Classes/Exchange/UI/KTCMEncodingPopUpButton.h"

#include "Platform/Foundation/UserDefaults.h"

KTCMEncodingPopUpButton::KTCMEncodingPopUpButton(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("EncodingPopUpButton"));
}

QList<vp::Encoding> KTCMEncodingPopUpButton::enabledEncodings()
{
    QList<vp::Encoding> list;
    const QVariantList stored = vp::UserDefaults::standard().arrayForKey(QStringLiteral("Encodings"));
    if (!stored.isEmpty() || vp::UserDefaults::standard().objectForKey(QStringLiteral("Encodings")).isValid()) {
        for (const QVariant &v : stored)
            list << vp::TextEncoding::fromNumber(v.toULongLong());
    } else {
        // UTF-8, UTF-16, Mac Japanese, Shift_JIS, Shift_JIS X0213, EUC-JP; the
        // two this system has no converter for drop out below.
        list = {vp::Encoding::UTF8, vp::Encoding::Unicode, vp::Encoding::ShiftJIS_IANA, vp::Encoding::JapaneseEUC};
    }
    QList<vp::Encoding> out;
    for (vp::Encoding e : std::as_const(list))
        if (vp::TextEncoding::isSupported(e) && !out.contains(e))
            out << e;
    return out;
}

void KTCMEncodingPopUpButton::setEncoding(vp::Encoding encoding, bool defaultEntry)
{
    clear();
    QList<vp::Encoding> list = enabledEncodings();
    if (defaultEntry) {
        addItem(QStringLiteral("自動"), QVariant::fromValue<quint64>(vp::EncodingAutomaticValue));
        insertSeparator(count());
    } else if (encoding != vp::Encoding::Automatic && !list.contains(encoding) && vp::TextEncoding::isSupported(encoding)) {
        list << encoding;
    }
    int selected = 0;
    for (vp::Encoding e : std::as_const(list)) {
        if (e == encoding)
            selected = count();
        addItem(vp::TextEncoding::localizedName(e), QVariant::fromValue<quint64>(vp::TextEncoding::number(e)));
    }
    setCurrentIndex(selected);
}

vp::Encoding KTCMEncodingPopUpButton::encoding() const
{
    const quint64 n = currentData().toULongLong();
    return n == vp::EncodingAutomaticValue ? vp::Encoding::Automatic : vp::TextEncoding::fromNumber(n);
}
