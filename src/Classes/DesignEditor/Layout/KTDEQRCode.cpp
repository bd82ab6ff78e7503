// The QR code item.
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"

#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "Classes/DesignEditor/Layout/QREncode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/TextEncoding.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPainter>

#include <cmath>

// Holds the settings and text fields of a QR code item and turns them into a drawn symbol. data()
// encodes the payload text for the current carrier, code type and view index as Shift JIS, and
// drawItem() hands those bytes to the symbol encoder; both results are kept until an input
// changes. The undoable setters leave early on an unchanged value, register a call of themselves
// with the old value, store the new one and notify the link. Drawing also writes state: it updates
// the version and, with auto size on, the cell size.
KTDE_REGISTER_ITEM(KTDEQRCode)

namespace {

// As a float this is slightly below the double 0.35, so a cell size of exactly 0.35 passes the
// lower limit in drawItem().
constexpr float kMinCell = 0.35f;

// Kind index to (carrier, code type).
constexpr qint64 kCarrierOfView[3] = {0, 1, 0};
// Read as pairs with the row above: view 0 is (0, 0), view 1 is (1, 0) and view 2 is (0, 1).
// updateViewIndex() is the reverse mapping and has to change along with these.
constexpr qint64 kCodeTypeOfView[3] = {0, 0, 1};

} // namespace

KTDEQRCode::KTDEQRCode()
{
    state().setOwnRotationUnit(90);
    style().setStrokeDrawable(false);
}

std::shared_ptr<KTDEObject> KTDEQRCode::copy() const
{
    auto c = std::make_shared<KTDEQRCode>();
    KTDECopyItemBase(*this, *c);
    c->m_image = m_image;
    return c;
}

void KTDEQRCode::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0019")); }

// ---------------------------------------------------------------- fields and settings

void KTDEQRCode::setField(KTDEQRPayload::Field f, const QString &value)
{
    const QString old = m_payload.field(f);
    // QString compares null and empty as equal, but the stored form tells them apart for the text
    // memo, so a change between the two counts as a change.
    if (value == old && value.isNull() == old.isNull())
        return;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [f, old](KTDEQRCode &o) { o.setField(f, old); });
    m_payload.setField(f, value);
    // A field with an empty undo name leaves the current action name alone.
    if (*KTDEQRPayload::undoName(f))
        KTDEItemUndo::setUndoActionName(*this, QString::fromLatin1(KTDEQRPayload::undoName(f)));
    link().didChange();
}

void KTDEQRCode::setCarrier(qint64 carrier)
{
    if (carrier == m_carrier)
        return;
    // No undo step is registered here, unlike for the code type; undoing setViewIndex() to an
    // index from 0 to 2 sets the carrier from the table.
    m_carrier = carrier;
    link().didChange();
}

void KTDEQRCode::setCodeType(qint64 codeType)
{
    if (codeType == m_codeType)
        return;
    const qint64 old = m_codeType;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setCodeType(old); });
    m_codeType = codeType;
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set QR Code Type"));
    link().didChange();
}

void KTDEQRCode::setViewIndex(qint64 index)
{
    if (index == m_viewIndex)
        return;
    const qint64 old = m_viewIndex;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setViewIndex(old); });
    m_viewIndex = index;
    // An index outside the table is stored but leaves carrier and code type as they are. The
    // members are written directly, so the whole switch is one undo step and one notification.
    if (index >= 0 && index <= 2) {
        m_carrier = kCarrierOfView[index];
        m_codeType = kCodeTypeOfView[index];
    }
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set QR Code Type"));
    link().didChange();
}

void KTDEQRCode::updateViewIndex()
{
    // Pairs outside the table fall back to view 0.
    qint64 index = 0;
    if (m_carrier == 1)
        index = m_codeType == 0 ? 1 : 0;
    else if (m_carrier == 0)
        index = m_codeType == 1 ? 2 : 0;
    setViewIndex(index);
}

void KTDEQRCode::setErrorCorrectionRateIndex(qint64 index)
{
    // Clamped before the comparison, so an out-of-range index that lands on the current one
    // registers no undo.
    index = std::clamp<qint64>(index, 0, 2);
    if (index == m_levelIndex)
        return;
    const qint64 old = m_levelIndex;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setErrorCorrectionRateIndex(old); });
    m_levelIndex = index;
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Error Correction"));
    link().didChange();
}

// Levels 1 to 3 map to indexes 0 to 2, so a stored 0 becomes level 1 and a 7 becomes level 3. No
// undo is registered; resetSetting() records the old level itself.
void KTDEQRCode::setErrorCorrectionRate(qint64 level)
{
    // Levels read from files are bounded to those the item offers (M, Q, H).
    m_levelIndex = std::clamp<qint64>(level, 1, 3) - 1;
    link().didChange();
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
    link().didChange();
}

void KTDEQRCode::setSizeOfCell(double mm)
{
    // Rejects NaN, infinities, zero and negative sizes before an undo step exists, so a bad value
    // leaves no trace.
    if (!std::isfinite(mm) || mm <= 0 || mm > 1000 || mm == m_sizeOfCell)
        return;
    const double old = m_sizeOfCell;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setSizeOfCell(old); });
    m_sizeOfCell = mm;
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Cell Size"));
    link().didChange();
}

void KTDEQRCode::setIsAutoSized(bool on)
{
    if (on == m_isAutoSized)
        return;
    const bool old = m_isAutoSized;
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [old](KTDEQRCode &o) { o.setIsAutoSized(old); });
    m_isAutoSized = on;
    // Auto size may have left a finer cell or a higher version than a fixed size accepts here. The
    // flag is already off at this point, so the nested setters can also enlarge the frame.
    if (!on) {
        if (m_sizeOfCell < 0.35)
            setSizeOfCell(0.35);
        if (m_version > 10)
            setVersion(10);
    }
    fitItemRect();
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Auto Size"));
    link().didChange();
}

void KTDEQRCode::resetSetting()
{
    const qint64 oldLevel = errorCorrectionRate();
    KTDEItemUndo::registerUndo<KTDEQRCode>(this, [oldLevel](KTDEQRCode &o) { o.setErrorCorrectionRate(oldLevel); });
    // Must come before the version is chosen, because preferedQRCodeVersion() computes it for the
    // current level.
    setErrorCorrectionRate(1);
    setIsAutoSized(false);
    setSizeOfCell(0.35);
    const int v = preferedQRCodeVersion();
    // Zero means there is no payload to measure; the version then stays as it was.
    if (v > 0)
        setVersion(v);
    // Set after the nested setters, which each give their own action name.
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Default"));
    link().didChange();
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
    return m_payload.encodedDataString(m_carrier, m_codeType, m_viewIndex);
}

QByteArray KTDEQRCode::data() const
{
    // The cache key is every input passed to the text builder, so a new input to
    // encodedDataString() has to be added to Encoded as well.
    if (m_encoded && m_encoded->carrier == m_carrier && m_encoded->codeType == m_codeType &&
        m_encoded->viewIndex == m_viewIndex && m_encoded->payload.hasFieldsOf(m_payload))
        return m_encoded->bytes;
    const QString text = encodedDataString();
    QByteArray bytes;
    if (!text.isEmpty()) {
        vp::Error error;
        bytes = vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS, &error);
        // Text that fails to convert yields empty bytes, which the callers treat like an empty
        // payload. The empty result is cached too, so a failing text is not converted again on
        // each call.
        if (error.code())
            bytes.clear();
    }
    m_encoded = Encoded{m_payload, m_carrier, m_codeType, m_viewIndex, bytes};
    return bytes;
}

// ---------------------------------------------------------------- geometry

double KTDEQRCode::symbolSide() const { return KTDEUtil::convertPoint(double(moduleNumber()) * m_sizeOfCell); }

void KTDEQRCode::fitItemRect()
{
    // With auto size the cell follows the frame, so the frame must not follow the cell.
    if (m_isAutoSized)
        return;
    // The frame only grows and keeps its top left corner. For example, 25 modules of 0.4 mm need a
    // side of 10 mm; a larger frame stays as it is.
    const double s = symbolSide();
    QRectF b = bounds();
    b.setWidth(std::max(b.width(), s));
    b.setHeight(std::max(b.height(), s));
    setBounds(b);
}

QSizeF KTDEQRCode::minSize(bool snapping) const
{
    if (m_isAutoSized) {
        // Without snapping there is no lower limit; with it the frame stops at 0.4 mm.
        const double v = snapping ? KTDEUtil::convertPoint(0.4) : 0;
        return QSizeF(v, v);
    }
    const double s = symbolSide();
    return QSizeF(s, s);
}

void KTDEQRCode::setValueInMM(KTDEMMField field, double mm)
{
    // minSize() is in view units, so it is converted before the comparison. Fields other than
    // width and height pass through unchanged.
    if (field == KTDEMMField::Width)
        mm = std::max(mm, KTDEUtil::convertMm(minSize().width()));
    else if (field == KTDEMMField::Height)
        mm = std::max(mm, KTDEUtil::convertMm(minSize().height()));
    KTDEObject::setValueInMM(field, mm);
}

void KTDEQRCode::makeNaturalSize()
{
    // The image is the one from the last drawing, with one pixel taken as one view unit; before
    // that, or with no payload, the side is 10.
    const QSizeF size = m_image.isNull() ? QSizeF(10, 10) : QSizeF(m_image.size());
    setBounds(QRectF(bounds().topLeft(), size));
}

// ---------------------------------------------------------------- drawing

void KTDEQRCode::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    if (style().drawsFill() && style().fillColor())
        painter.fillRect(b, style().fillColor()->toQColor());
    // Comes after the fill, so the background shows behind the editing frame. Returning here also
    // skips the version and cell size update.
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    const QByteArray bytes = data();
    if (bytes.isEmpty()) {
        // Drops the previous symbol's image, so makeNaturalSize() does not size the item by a
        // payload that is gone.
        m_image = QImage();
        return;
    }
    // Version 0 goes with auto size; a fixed version is passed as set. The request is compared as
    // a whole, so repainting without a change does not encode again.
    const KTDEQRSymbol::Request request{bytes, int(errorCorrectionRate()), m_isAutoSized ? 0 : int(m_version),
                                        m_isAutoSized};
    if (!m_symbol || m_symbol->request() != request)
        m_symbol = KTDEQRSymbol::encode(request);
    const int v = m_symbol->codeVersion();
    // Too dense to print well (auto size past version 10): nothing shown,
    // and the version tells the user why.
    const bool blank = !m_symbol->image().isNull() && v > 10 && m_isAutoSized;
    // Assigned directly: setVersion() would register an undo step and send a notification in the
    // middle of painting.
    if (v > 0)
        m_version = v;
    // The shorter side decides, so the symbol fits both ways. With 25 modules a 10 mm side gives
    // 0.4 mm cells; a 50 mm side would give 2 mm and is held at 1.
    if (m_isAutoSized)
        m_sizeOfCell = std::min(1.0, KTDEUtil::convertMm(std::min(b.width(), b.height())) / double(moduleNumber()));
    if (blank) {
        // At least one pixel each way, because a QImage with a zero side is null and would look
        // like a missing symbol.
        QImage none(std::max(1, int(b.width())), std::max(1, int(b.height())), QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        m_image = none;
        return;
    }
    m_image = m_symbol->image();
    if (m_image.isNull())
        return;
    // Outside the printable cell range nothing is painted, though m_image stays set.
    if (m_sizeOfCell < double(kMinCell) || m_sizeOfCell > 1)
        return;
    // Computed from the cell size rather than the frame, so a symbol smaller than the frame is
    // centred with a margin around it.
    const double side = KTDEUtil::convertPoint(double(moduleNumber()) * m_sizeOfCell);
    m_symbol->draw(painter, QRectF(b.center().x() - side / 2, b.center().y() - side / 2, side, side));
}

// ---------------------------------------------------------------- stored form

QVariantMap KTDEQRCode::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    for (int i = 0; i < KTDEQRPayload::FieldCount; ++i) {
        const auto f = KTDEQRPayload::Field(i);
        const QString value = m_payload.field(f);
        // A null text memo is left out of the map, while other null fields are written as empty
        // strings.
        if (!value.isNull() || f != KTDEQRPayload::TextMemo)
            d.insert(QString::fromLatin1(KTDEQRPayload::storedKey(f)), value.isNull() ? QString(QLatin1String("")) : value);
    }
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
    using P = KTDEQRPayload;
    for (P::Field f : {P::SenderName, P::SenderNamePronunciation, P::Phone1, P::Phone2, P::Phone3, P::EMail1, P::EMail2,
                       P::EMail3, P::AddressMemo, P::BookMarksubject, P::Url}) {
        const QVariant v = p.value(QString::fromLatin1(P::storedKey(f)));
        // Missing or non-string entries leave the field as it is.
        if (v.typeId() == QMetaType::QString)
            setField(f, v.toString());
    }
    auto integer = [&](const char *key) -> std::optional<qint64> {
        const QVariant v = p.value(QString::fromLatin1(key));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // Numbers stored as text are accepted as well; a missing or unreadable value leaves the
        // setting untouched.
        return (v.isValid() && ok) ? std::optional<qint64>(n) : std::nullopt;
    };
    if (auto v = integer("Carrier"))
        setCarrier(*v);
    if (auto v = integer("CodeType"))
        setCodeType(*v);
    // The view index is not stored, so it is derived here, once both carrier and code type are in
    // place.
    updateViewIndex();
    if (auto v = integer("ErrorCorrectionRate"))
        setErrorCorrectionRate(*v);
    if (auto v = KTDEObjectPlist::finiteNumber(p.value(QStringLiteral("SizeOfCell")), 1000))
        setSizeOfCell(*v);
    if (auto v = integer("Version"))
        setVersion(*v);
    // Comes last, so that when this turns auto size off, the limits in setIsAutoSized() act on the
    // version and cell size just loaded.
    if (p.contains(QStringLiteral("IsAutoSized")))
        setIsAutoSized(KTDEObjectPlist::yes(p.value(QStringLiteral("IsAutoSized"))));
}

QVariant KTDEQRCode::valueForKey(const QString &key) const
{
    for (int f = 0; f < KTDEQRPayload::FieldCount; ++f)
        if (key == QLatin1String(KTDEQRPayload::propertyName(KTDEQRPayload::Field(f))))
            return m_payload.field(KTDEQRPayload::Field(f));
    if (key == QLatin1String("mailTo"))
        return m_payload.mailTo;
    if (key == QLatin1String("mailSubject"))
        return m_payload.mailSubject;
    if (key == QLatin1String("mailBody"))
        return m_payload.mailBody;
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
    for (int f = 0; f < KTDEQRPayload::FieldCount; ++f)
        if (key == QLatin1String(KTDEQRPayload::propertyName(KTDEQRPayload::Field(f)))) {
            setField(KTDEQRPayload::Field(f), value.toString());
            return true;
        }
    // None for the numeric settings is ignored.
    const bool none = !value.isValid() || value.isNull();
    // The three mail parts go straight into the payload, without an undo step or a notification.
    if (key == QLatin1String("mailTo"))
        m_payload.mailTo = value.toString();
    else if (key == QLatin1String("mailSubject"))
        m_payload.mailSubject = value.toString();
    else if (key == QLatin1String("mailBody"))
        m_payload.mailBody = value.toString();
    else if (key == QLatin1String("carrier")) {
        // Converting an absent value would give 0, which is a valid carrier, so it has to be
        // filtered out first. The cell size needs no such test, because setSizeOfCell() rejects 0.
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
    // True means the key was recognised, even when the value was ignored or limited.
    return true;
}
