// The QR code item.
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"

#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/QREncode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTStringAdditions.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPainter>

#include <cmath>

KTDE_REGISTER_ITEM(KTDEQRCode)

namespace {

constexpr float kMinCell = 0.35f;

// Kind index to (carrier, code type).
constexpr qint64 kCarrierOfView[3] = {0, 1, 0};
constexpr qint64 kCodeTypeOfView[3] = {0, 0, 1};

const char *const kFieldKeys[] = {"SenderName", "SenderNamePronunciation", "Phone1", "Phone2", "Phone3",
                                  "PhoneAV",    "EMail1",                  "EMail2", "EMail3", "AddressMemo",
                                  "BookMarksubject", "Url", "TextMemo"};
const char *const kFieldProperties[] = {"senderName", "senderNamePronunciation", "phone1", "phone2", "phone3",
                                        "phoneAV",    "eMail1",                  "eMail2", "eMail3", "addressMemo",
                                        "bookMarksubject", "url", "textMemo"};
const char *const kUndoNames[] = {"Set Name", "Set Name Pronunciation", "Set Tel1", "Set Tel2", "Set Tel3",
                                  "Set Tel AV", "Set Mail1", "Set Mail2", "Set Mail3", "Set Address Memo",
                                  "Set Bookmark Memo", "Set Url", ""};

bool isControl(QChar c)
{
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format;
}

// Runs of control and format characters become one space; with keepLines
// CR and LF stay.
QString controlsToSpaces(const QString &s, bool keepLines)
{
    return KTString::stringByReplacingEverySeriesOfCharactersFromSet(
        s,
        [keepLines](QChar c) {
            return isControl(c) && !(keepLines && (c == QLatin1Char('\r') || c == QLatin1Char('\n')));
        },
        QStringLiteral(" "));
}

// A field value of the memory format: its own CR and LF are removed so that
// it cannot add lines of its own.
QString memoryField(const QString &s, qsizetype n)
{
    QString v = KTDELayoutText::cutAtCharacterBoundary(s, n);
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// Cut at a character boundary, then escaped (the answer may be longer than n).
QString escaped(const QString &s, qsizetype n)
{
    return KTString::stringWithEscapedDocomoSpecialCharacters(KTDELayoutText::cutAtCharacterBoundary(s, n));
}

} // namespace

KTDEQRCode::KTDEQRCode() = default;

std::shared_ptr<KTDEObject> KTDEQRCode::copy() const
{
    auto c = std::make_shared<KTDEQRCode>();
    copyBaseTo(*c);
    c->m_image = m_image;
    return c;
}

void KTDEQRCode::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0019")); }

// ---------------------------------------------------------------- fields and settings

void KTDEQRCode::setField(Field f, const QString &value)
{
    if (value == m_fields[f] && value.isNull() == m_fields[f].isNull())
        return;
    const QString old = m_fields[f];
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [f, old](KTDEQRCode &o) { o.setField(f, old); });
    m_fields[f] = value;
    if (*kUndoNames[f])
        KTDEItemUndo::setUndoActionName(*this, QString::fromLatin1(kUndoNames[f]));
    didChange();
}

void KTDEQRCode::setCarrier(qint64 carrier)
{
    if (carrier == m_carrier)
        return;
    m_carrier = carrier;
    didChange();
}

void KTDEQRCode::setCodeType(qint64 codeType)
{
    if (codeType == m_codeType)
        return;
    const qint64 old = m_codeType;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setCodeType(old); });
    m_codeType = codeType;
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set QR Code Type"));
    didChange();
}

void KTDEQRCode::setViewIndex(qint64 index)
{
    if (index == m_viewIndex)
        return;
    const qint64 old = m_viewIndex;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setViewIndex(old); });
    m_viewIndex = index;
    if (index >= 0 && index <= 2) {
        m_carrier = kCarrierOfView[index];
        m_codeType = kCodeTypeOfView[index];
    }
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set QR Code Type"));
    didChange();
}

void KTDEQRCode::updateViewIndex()
{
    qint64 index = 0;
    if (m_carrier == 1)
        index = m_codeType == 0 ? 1 : 0;
    else if (m_carrier == 0)
        index = m_codeType == 1 ? 2 : 0;
    setViewIndex(index);
}

void KTDEQRCode::setErrorCorrectionRateIndex(qint64 index)
{
    index = std::clamp<qint64>(index, 0, 2);
    if (index == m_levelIndex)
        return;
    const qint64 old = m_levelIndex;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setErrorCorrectionRateIndex(old); });
    m_levelIndex = index;
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Error Correction"));
    didChange();
}

void KTDEQRCode::setErrorCorrectionRate(qint64 level)
{
    // Levels read from files are bounded to those the item offers (M, Q, H).
    m_levelIndex = std::clamp<qint64>(level, 1, 3) - 1;
    didChange();
}

void KTDEQRCode::setVersion(qint64 version)
{
    version = std::clamp<qint64>(version, 1, QREncode::MaxVersion);
    if (version == m_version)
        return;
    const qint64 old = m_version;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setVersion(old); });
    m_version = version;
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Version"));
    didChange();
}

void KTDEQRCode::setSizeOfCell(double mm)
{
    if (!std::isfinite(mm) || mm <= 0 || mm > 1000 || mm == m_sizeOfCell)
        return;
    const double old = m_sizeOfCell;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setSizeOfCell(old); });
    m_sizeOfCell = mm;
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Cell Size"));
    didChange();
}

void KTDEQRCode::setIsAutoSized(bool on)
{
    if (on == m_isAutoSized)
        return;
    const bool old = m_isAutoSized;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setIsAutoSized(old); });
    m_isAutoSized = on;
    if (!on) {
        if (m_sizeOfCell < 0.35)
            setSizeOfCell(0.35);
        if (m_version > 10)
            setVersion(10);
    }
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Auto Size"));
    didChange();
}

void KTDEQRCode::resetSetting()
{
    const qint64 oldLevel = errorCorrectionRate();
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [oldLevel](KTDEQRCode &o) { o.setErrorCorrectionRate(oldLevel); });
    setErrorCorrectionRate(1);
    setIsAutoSized(false);
    setSizeOfCell(0.35);
    const int v = preferedQRCodeVersion();
    if (v > 0)
        setVersion(v);
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Default"));
    didChange();
}

int KTDEQRCode::preferedQRCodeVersion() const
{
    const QByteArray bytes = data();
    if (bytes.isEmpty())
        return 0;
    return QREncode().getEncodeVersionWithData(bytes, int(errorCorrectionRate()), -1);
}

// ---------------------------------------------------------------- payload

QString KTDEQRCode::encodedDataString() const
{
    QString C, M;
    auto present = [](const QString &s) { return !s.isEmpty(); };
    if (m_codeType == 1) {
        if (present(m_fields[BookMarksubject]))
            C += QStringLiteral("TITLE:%1;").arg(escaped(m_fields[BookMarksubject], 60));
        if (present(m_fields[Url]))
            C += QStringLiteral("URL:%1;").arg(escaped(m_fields[Url], 60));
        if (!C.isEmpty())
            C = QStringLiteral("MEBKM:%1;").arg(C);
    } else if (m_codeType == 0) {
        if (present(m_fields[SenderName])) {
            M += QStringLiteral("NAME1:%1\r\n").arg(memoryField(m_fields[SenderName], 30));
            C += QStringLiteral("N:%1;").arg(escaped(m_fields[SenderName], 30));
        }
        if (present(m_fields[SenderNamePronunciation])) {
            M += QStringLiteral("NAME2:%1\r\n").arg(memoryField(m_fields[SenderNamePronunciation], 30));
            C += QStringLiteral("SOUND:%1;").arg(escaped(m_fields[SenderNamePronunciation], 30));
        }
        int n = 0;
        for (Field f : {Phone1, Phone2, Phone3})
            if (present(m_fields[f]))
                M += QStringLiteral("TEL%1:%2\r\n").arg(++n).arg(memoryField(m_fields[f], 20));
        if (present(m_fields[Phone1]))
            C += QStringLiteral("TEL:%1;").arg(escaped(m_fields[Phone1], 20));
        if (present(m_fields[Phone2]))
            C += QStringLiteral("TEL-AV:%1;").arg(escaped(m_fields[Phone2], 20));
        n = 0;
        for (Field f : {EMail1, EMail2, EMail3})
            if (present(m_fields[f]))
                M += QStringLiteral("MAIL%1:%2\r\n").arg(++n).arg(memoryField(m_fields[f], 60));
        if (present(m_fields[EMail1]))
            C += QStringLiteral("EMAIL:%1;").arg(escaped(m_fields[EMail1], 60));
        const bool memo = present(m_fields[AddressMemo]);
        if (memo)
            C += QStringLiteral("NOTE:%1;").arg(escaped(m_fields[AddressMemo], 60));
        if (!M.isEmpty() || memo)
            M = QStringLiteral("MEMORY:%1\r\n%2").arg(memo ? memoryField(m_fields[AddressMemo], 60) : QString(), M);
        if (!C.isEmpty())
            C = QStringLiteral("MECARD:%1;").arg(C);
    } else {
        return {};
    }
    C = controlsToSpaces(C, false);
    M = controlsToSpaces(M, true);
    if (m_carrier == 0)
        return C;
    if (m_carrier == 1)
        return M;
    if (m_viewIndex == 0 || m_viewIndex == 2)
        return C;
    if (M.isEmpty() || C.isEmpty())
        return {};
    return M + C;
}

QByteArray KTDEQRCode::data() const
{
    const QString text = encodedDataString();
    if (text.isEmpty())
        return {};
    vp::Error error;
    const QByteArray bytes = vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS, &error);
    return error.code() ? QByteArray() : bytes;
}

// ---------------------------------------------------------------- geometry

double KTDEQRCode::symbolSide() const { return KTDEUtil::convertPoint(double(moduleNumber()) * m_sizeOfCell); }

void KTDEQRCode::fitItemRect()
{
    if (m_isAutoSized)
        return;
    const double s = symbolSide();
    QRectF b = bounds();
    b.setWidth(std::max(b.width(), s));
    b.setHeight(std::max(b.height(), s));
    setBounds(b);
}

QSizeF KTDEQRCode::minSize() const
{
    if (m_isAutoSized)
        return QSizeF(0, 0);
    const double s = symbolSide();
    return QSizeF(s, s);
}

QSizeF KTDEQRCode::snapMinSize() const
{
    if (m_isAutoSized) {
        const double v = KTDEUtil::convertPoint(0.4);
        return QSizeF(v, v);
    }
    return minSize();
}

void KTDEQRCode::setWidthInMM(double mm)
{
    KTDEObject::setWidthInMM(std::max(mm, KTDEUtil::convertMm(minSize().width())));
}

void KTDEQRCode::setHeightInMM(double mm)
{
    KTDEObject::setHeightInMM(std::max(mm, KTDEUtil::convertMm(minSize().height())));
}

void KTDEQRCode::makeNaturalSize()
{
    const QSizeF size = m_image.isNull() ? QSizeF(10, 10) : QSizeF(m_image.size());
    setBounds(QRectF(bounds().topLeft(), size));
}

// ---------------------------------------------------------------- drawing

void KTDEQRCode::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    if (drawsFill() && style().fillColor())
        painter.fillRect(b, style().fillColor()->toQColor());
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    const QByteArray bytes = data();
    if (bytes.isEmpty()) {
        m_image = QImage();
        return;
    }
    const KTDEQRSymbol::Request request{bytes, int(errorCorrectionRate()), m_isAutoSized ? 0 : int(m_version),
                                        m_isAutoSized};
    if (!m_symbol || m_symbol->request() != request)
        m_symbol = KTDEQRSymbol::encode(request);
    const int v = m_symbol->codeVersion();
    // Too dense to print well (auto size past version 10): nothing shown,
    // and the version tells the user why.
    const bool blank = !m_symbol->image().isNull() && v > 10 && m_isAutoSized;
    if (v > 0)
        m_version = v;
    if (m_isAutoSized)
        m_sizeOfCell = std::min(1.0, KTDEUtil::convertMm(std::min(b.width(), b.height())) / double(moduleNumber()));
    if (blank) {
        QImage none(std::max(1, int(b.width())), std::max(1, int(b.height())), QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        m_image = none;
        return;
    }
    m_image = m_symbol->image();
    if (m_image.isNull())
        return;
    if (m_sizeOfCell < double(kMinCell) || m_sizeOfCell > 1)
        return;
    const double side = KTDEUtil::convertPoint(double(moduleNumber()) * m_sizeOfCell);
    m_symbol->draw(painter, QRectF(b.center().x() - side / 2, b.center().y() - side / 2, side, side));
}

// ---------------------------------------------------------------- stored form

QVariantMap KTDEQRCode::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    for (int f = 0; f < FieldCount; ++f)
        if (!m_fields[f].isNull() || f != TextMemo)
            d.insert(QString::fromLatin1(kFieldKeys[f]), m_fields[f].isNull() ? QString(QLatin1String("")) : m_fields[f]);
    d.insert(QStringLiteral("ErrorCorrectionRate"), errorCorrectionRate());
    d.insert(QStringLiteral("SizeOfCell"), m_sizeOfCell);
    d.insert(QStringLiteral("Carrier"), m_carrier);
    d.insert(QStringLiteral("CodeType"), m_codeType);
    d.insert(QStringLiteral("Version"), m_version);
    d.insert(QStringLiteral("IsAutoSized"), m_isAutoSized ? QStringLiteral("YES") : QStringLiteral("NO"));
    return d;
}

void KTDEQRCode::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    for (Field f : {SenderName, SenderNamePronunciation, Phone1, Phone2, Phone3, EMail1, EMail2, EMail3, AddressMemo,
                    BookMarksubject, Url}) {
        const QVariant v = p.value(QString::fromLatin1(kFieldKeys[f]));
        if (v.typeId() == QMetaType::QString)
            setField(f, v.toString());
    }
    auto integer = [&](const char *key) -> std::optional<qint64> {
        const QVariant v = p.value(QString::fromLatin1(key));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return (v.isValid() && ok) ? std::optional<qint64>(n) : std::nullopt;
    };
    if (auto v = integer("Carrier"))
        setCarrier(*v);
    if (auto v = integer("CodeType"))
        setCodeType(*v);
    updateViewIndex();
    if (auto v = integer("ErrorCorrectionRate"))
        setErrorCorrectionRate(*v);
    if (auto v = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("SizeOfCell")), 1000))
        setSizeOfCell(*v);
    if (auto v = integer("Version"))
        setVersion(*v);
    if (p.contains(QStringLiteral("IsAutoSized")))
        setIsAutoSized(KTDEObjectPlist::yes(p.value(QStringLiteral("IsAutoSized"))));
}

QVariant KTDEQRCode::valueForKey(const QString &key) const
{
    for (int f = 0; f < FieldCount; ++f)
        if (key == QLatin1String(kFieldProperties[f]))
            return m_fields[f];
    if (key == QLatin1String("mailTo"))
        return m_mailTo;
    if (key == QLatin1String("mailSubject"))
        return m_mailSubject;
    if (key == QLatin1String("mailBody"))
        return m_mailBody;
    if (key == QLatin1String("carrier"))
        return m_carrier;
    if (key == QLatin1String("codeType"))
        return m_codeType;
    if (key == QLatin1String("errorCorrectionRate"))
        return errorCorrectionRate();
    if (key == QLatin1String("sizeOfCell"))
        return m_sizeOfCell;
    if (key == QLatin1String("version"))
        return m_version;
    if (key == QLatin1String("isAutoSized"))
        return m_isAutoSized;
    if (key == QLatin1String("viewIndex"))
        return m_viewIndex;
    return KTDEObject::valueForKey(key);
}

bool KTDEQRCode::setValueForKey(const QVariant &value, const QString &key)
{
    for (int f = 0; f < FieldCount; ++f)
        if (key == QLatin1String(kFieldProperties[f])) {
            setField(Field(f), value.toString());
            return true;
        }
    // None for the numeric settings is ignored.
    const bool none = !value.isValid() || value.isNull();
    if (key == QLatin1String("mailTo"))
        m_mailTo = value.toString();
    else if (key == QLatin1String("mailSubject"))
        m_mailSubject = value.toString();
    else if (key == QLatin1String("mailBody"))
        m_mailBody = value.toString();
    else if (key == QLatin1String("carrier")) {
        if (!none)
            setCarrier(value.toLongLong());
    } else if (key == QLatin1String("codeType")) {
        if (!none)
            setCodeType(value.toLongLong());
    } else if (key == QLatin1String("errorCorrectionRate")) {
        if (!none)
            setErrorCorrectionRate(value.toLongLong());
    } else if (key == QLatin1String("version")) {
        if (!none)
            setVersion(value.toLongLong());
    } else if (key == QLatin1String("sizeOfCell"))
        setSizeOfCell(value.toDouble());
    else if (key == QLatin1String("isAutoSized"))
        setIsAutoSized(value.toBool());
    else if (key == QLatin1String("viewIndex"))
        setViewIndex(value.toLongLong());
    else
        return KTDEObject::setValueForKey(value, key);
    return true;
}
