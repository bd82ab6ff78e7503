// Colour values and the "NSColor" keyed-archive coder. The archived form keeps
// the platform's keys: "NSColorSpace" (1 calibrated RGB, 2 device RGB,
// 3 calibrated white, 4 device white, 5 device CMYK, 6 catalog colour with a
// fallback "NSColor") and the components as ASCII numbers separated by blanks
// and ended by a NUL byte in "NSRGB", "NSWhite" or "NSCMYK"; alpha follows the
// components only when it is not 1.
#include "Platform/Graphics/Color.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/LegacyUnarchiver.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vp {
namespace {

// Builds, converts and compares colour values, and writes and reads them in archives. Input from
// callers, QColor and archives enters through factories that pass each component and alpha through
// clamp01, so the conversions and the writer can count on 0..1 without NaN. A static initialiser
// hands encodeColor, decodeColor and readLegacyColor to the archive registries at load time.
// Malformed archive data is reported through the unarchiver's failure state together with an empty
// QVariant, whereas numbers that are merely out of range are clamped silently.
double clamp01(double v)
{
    // NaN fails both comparisons inside std::clamp and would come back unchanged, so it is turned
    // into 0 first. Infinities need no such test: they clamp to 0 or 1.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

// Joins the numbers with single blanks and ends them with a NUL: {1, 0.5, 0} gives the seven
// characters "1 0.5 0" plus the NUL, eight bytes in all.
QByteArray componentText(std::initializer_list<double> values)
{
    QByteArray out;
    for (double v : values) {
        if (!out.isEmpty())
            out += ' ';
        // The shortest text that reads back as the same double, so 0.1 is stored as "0.1" and a
        // decoded colour still passes the exact comparison in operator==.
        out += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    }
    out += '\0';
    return out;
}

// Parses "a b c [alpha]" (NUL-terminated or not); empty on malformed input.
QList<double> parseComponents(const QByteArray &bytes)
{
    QByteArray text = bytes;
    // Without the cut, the terminator would stay attached to the last number and make it
    // unreadable.
    int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    QList<double> out;
    const QList<QByteArray> parts = text.simplified().split(' ');
    for (const QByteArray &p : parts) {
        // Splitting an empty text gives one empty part; skipping it leaves an empty list, which
        // the callers' count checks refuse.
        if (p.isEmpty())
            continue;
        bool ok = false;
        double v = p.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return {};
        out.append(v);
    }
    return out;
}

QVariant decodeColor(KeyedUnarchiver &u)
{
    const qint64 space = u.decodeInt64(QStringLiteral("NSColorSpace"));
    // Reports the reason and yields the empty QVariant, so that a case can fail in one return
    // statement.
    auto fail = [&u](const char *why) {
        u.failWithReason(QString::fromLatin1(why));
        return QVariant();
    };
    switch (space) {
    // Calibrated and device RGB share one Space, so the difference is lost on reading; encodeColor
    // writes such a colour back as 1.
    case 1:
    case 2: {
        QList<double> c = parseComponents(u.decodeBytes(QStringLiteral("NSRGB")));
        // The count must be checked before indexing. Three numbers mean an opaque colour, and a
        // fourth is the alpha.
        if (c.size() != 3 && c.size() != 4)
            return fail("NSColor: malformed RGB components");
        return QVariant::fromValue(Color::fromRGB(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0));
    }
    case 3:
    case 4: {
        QList<double> c = parseComponents(u.decodeBytes(QStringLiteral("NSWhite")));
        if (c.size() != 1 && c.size() != 2)
            return fail("NSColor: malformed white component");
        return QVariant::fromValue(Color::fromGray(c[0], c.size() == 2 ? c[1] : 1.0));
    }
    case 5: {
        QList<double> c = parseComponents(u.decodeBytes(QStringLiteral("NSCMYK")));
        if (c.size() != 4 && c.size() != 5)
            return fail("NSColor: malformed CMYK components");
        return QVariant::fromValue(Color::fromCMYK(c[0], c[1], c[2], c[3], c.size() == 5 ? c[4] : 1.0));
    }
    case 6: {
        // A catalog colour: its stored fallback colour stands for it.
        QVariant fallback = u.decodeObject(QStringLiteral("NSColor"));
        // Checked before the type test, so that a failed decode is not turned into black.
        if (u.failed())
            return {};
        // The exact type is required, since canConvert alone would also let through a value of
        // another type that merely converts. Anything that is not a Color becomes black rather
        // than an error.
        if (!fallback.canConvert<Color>() || fallback.userType() != qMetaTypeId<Color>())
            return QVariant::fromValue(Color::black());
        return fallback;
    }
    default:
        // Component-based colours of later releases keep an RGB or white copy.
        if (u.containsValueForKey(QStringLiteral("NSRGB"))) {
            QList<double> c = parseComponents(u.decodeBytes(QStringLiteral("NSRGB")));
            // Unlike the known spaces, a wrong count does not fail here: the white copy is tried
            // next, and the error comes only when neither copy is usable.
            if (c.size() == 3 || c.size() == 4)
                return QVariant::fromValue(Color::fromRGB(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0));
        }
        if (u.containsValueForKey(QStringLiteral("NSWhite"))) {
            QList<double> c = parseComponents(u.decodeBytes(QStringLiteral("NSWhite")));
            if (c.size() == 1 || c.size() == 2)
                return QVariant::fromValue(Color::fromGray(c[0], c.size() == 2 ? c[1] : 1.0));
        }
        return fail("NSColor: unsupported colour space");
    }
}

// The colour in the older non-keyed archive form: a "c" group with the kind
// (1/2 RGB, 3/4 white, 5 CMYK, 6 catalog colour), then the components as one
// group of floats ("ffff", "ff", "fffff"), alpha last; a catalog colour holds
// its catalog name, colour name and fallback colour as one "@@@" group
// (the layout publicly described for that form; not checked against files).
QVariant readLegacyColor(LegacyUnarchiver &u)
{
    const qint64 kind = u.decodeValue("c").toLongLong();
    // Must precede the switch, otherwise a failed read would also be reported as an unsupported
    // kind.
    if (u.failed())
        return {};
    // QVariantList::value gives an invalid QVariant past the end, so a short list reads as 0
    // instead of being indexed out of range.
    auto f = [](const QVariantList &v, int i) { return v.value(i).toDouble(); };
    switch (kind) {
    case 1:
    case 2: {
        const QVariantList c = u.decodeValues("ffff");
        return u.failed() ? QVariant() : QVariant::fromValue(Color::fromRGB(f(c, 0), f(c, 1), f(c, 2), f(c, 3)));
    }
    case 3:
    case 4: {
        const QVariantList c = u.decodeValues("ff");
        return u.failed() ? QVariant() : QVariant::fromValue(Color::fromGray(f(c, 0), f(c, 1)));
    }
    case 5: {
        const QVariantList c = u.decodeValues("fffff");
        return u.failed() ? QVariant()
                          : QVariant::fromValue(Color::fromCMYK(f(c, 0), f(c, 1), f(c, 2), f(c, 3), f(c, 4)));
    }
    case 6: {
        // The two names are read along with the fallback because they form one group; only the
        // third value is used.
        const QVariant fallback = u.decodeValues("@@@").value(2);
        if (u.failed())
            return {};
        return fallback.userType() == qMetaTypeId<Color>() ? fallback : QVariant::fromValue(Color::black());
    }
    default:
        u.failWithReason(QStringLiteral("NSColor: unsupported colour kind %1").arg(kind));
        return {};
    }
}

// Writes the colour in its own space without converting it, using the calibrated numbers for RGB
// and gray. Gray 0.5 at alpha 1 gives space 3 with "0.5"; at alpha 0.25 it gives "0.5 0.25".
bool encodeColor(const QVariant &value, KeyedArchiver &a)
{
    const Color c = value.value<Color>();
    switch (c.space()) {
    case Color::Space::RGB:
        // These numbers must stay in step with the cases of decodeColor, which pick the key to
        // read from them.
        a.encodeInt64(1, QStringLiteral("NSColorSpace"));
        a.encodeBytes(c.alpha() == 1.0 ? componentText({c.component(0), c.component(1), c.component(2)})
                                       : componentText({c.component(0), c.component(1), c.component(2), c.alpha()}),
                      QStringLiteral("NSRGB"));
        break;
    case Color::Space::Gray:
        a.encodeInt64(3, QStringLiteral("NSColorSpace"));
        a.encodeBytes(c.alpha() == 1.0 ? componentText({c.component(0)}) : componentText({c.component(0), c.alpha()}),
                      QStringLiteral("NSWhite"));
        break;
    case Color::Space::CMYK:
        a.encodeInt64(5, QStringLiteral("NSColorSpace"));
        a.encodeBytes(c.alpha() == 1.0
                          ? componentText({c.component(0), c.component(1), c.component(2), c.component(3)})
                          : componentText({c.component(0), c.component(1), c.component(2), c.component(3), c.alpha()}),
                      QStringLiteral("NSCMYK"));
        break;
    }
    return true;
}

// Its initialiser runs the registration as a side effect; the value itself carries no information.
const bool registeredAtLoad = [] {
    Color::registerArchiveCoder();
    return true;
}();

} // namespace

Color::Color() = default;

Color Color::fromRGB(double r, double g, double b, double a)
{
    Color c;
    c.m_space = Space::RGB;
    // The fourth slot belongs to CMYK only and stays 0 here.
    c.m_c = {clamp01(r), clamp01(g), clamp01(b), 0};
    c.m_alpha = clamp01(a);
    return c;
}

Color Color::fromRGB255(int r, int g, int b, double a)
{
    // 255 gives exactly 1 and 128 about 0.502; values beyond 0..255 are clamped by fromRGB. Alpha
    // is already 0..1 and is not divided.
    return fromRGB(r / 255.0, g / 255.0, b / 255.0, a);
}

Color Color::fromGray(double white, double a)
{
    Color c;
    c.m_space = Space::Gray;
    c.m_c = {clamp01(white), 0, 0, 0};
    c.m_alpha = clamp01(a);
    return c;
}

Color Color::fromCMYK(double cy, double m, double y, double k, double a)
{
    Color c;
    c.m_space = Space::CMYK;
    c.m_c = {clamp01(cy), clamp01(m), clamp01(y), clamp01(k)};
    c.m_alpha = clamp01(a);
    return c;
}

Color Color::fromQColor(const QColor &q)
{
    // An invalid QColor becomes the clear colour, not opaque black.
    if (!q.isValid())
        return Color();
    if (q.spec() == QColor::Cmyk)
        return fromCMYK(q.cyanF(), q.magentaF(), q.yellowF(), q.blackF(), q.alphaF());
    // HSV and HSL colours are brought to RGB first, since Color has no space for them.
    QColor rgb = q.toRgb();
    return fromRGB(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

int Color::componentCount() const
{
    switch (m_space) {
    case Space::RGB: return 3;
    case Space::Gray: return 1;
    case Space::CMYK: return 4;
    }
    return 3;
}

Color Color::withAlpha(double a) const
{
    Color c = *this;
    c.m_alpha = clamp01(a);
    return c;
}

double Color::redComponent() const
{
    switch (m_space) {
    case Space::RGB: return m_c[0];
    case Space::Gray: return m_c[0];
    // Ink and black each take away light: cyan 0.2 with black 0.5 gives red 0.8 * 0.5 = 0.4.
    case Space::CMYK: return (1 - m_c[0]) * (1 - m_c[3]);
    }
    return 0;
}

double Color::greenComponent() const
{
    switch (m_space) {
    case Space::RGB: return m_c[1];
    case Space::Gray: return m_c[0];
    case Space::CMYK: return (1 - m_c[1]) * (1 - m_c[3]);
    }
    return 0;
}

double Color::blueComponent() const
{
    switch (m_space) {
    case Space::RGB: return m_c[2];
    case Space::Gray: return m_c[0];
    case Space::CMYK: return (1 - m_c[2]) * (1 - m_c[3]);
    }
    return 0;
}

Color Color::converted(Space space) const
{
    // The early return also protects CMYK: a trip through RGB would change the ink mix, turning
    // 0.5, 0.5, 0.5, 0 into 0, 0, 0, 0.5.
    if (space == m_space)
        return *this;
    const double r = redComponent(), g = greenComponent(), b = blueComponent();
    switch (space) {
    case Space::RGB:
        return fromRGB(r, g, b, m_alpha);
    case Space::Gray:
        // Luma of the RGB components (ITU-R BT.601 weights).
        return fromGray(0.299 * r + 0.587 * g + 0.114 * b, m_alpha);
    case Space::CMYK: {
        // Black is what the brightest component lacks, and the inks cover the rest. RGB 0.5, 0.25,
        // 0 gives k = 0.5, then c = 0, m = 0.25 / 0.5 = 0.5 and y = 0.5 / 0.5 = 1.
        const double k = 1 - std::max({r, g, b});
        // Pure black would make the divisor 1 - k zero.
        if (k >= 1.0)
            return fromCMYK(0, 0, 0, 1, m_alpha);
        return fromCMYK((1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k, m_alpha);
    }
    }
    return *this;
}

QColor Color::toQColor() const
{
    // CMYK is handed over as it is, so the inks survive. Gray becomes three equal RGB components
    // and therefore returns from fromQColor as RGB.
    if (m_space == Space::CMYK)
        return QColor::fromCmykF(float(m_c[0]), float(m_c[1]), float(m_c[2]), float(m_c[3]), float(m_alpha));
    return QColor::fromRgbF(float(redComponent()), float(greenComponent()), float(blueComponent()), float(m_alpha));
}

bool Color::operator==(const Color &o) const
{
    // Colours that look alike in different spaces are unequal: gray 1 differs from RGB 1, 1, 1.
    // Values are compared exactly, without a tolerance.
    if (m_space != o.m_space || m_alpha != o.m_alpha)
        return false;
    for (int i = 0; i < componentCount(); ++i)
        if (m_c[size_t(i)] != o.m_c[size_t(i)])
            return false;
    return true;
}

QString Color::toString() const
{
    QString name = m_space == Space::RGB ? QStringLiteral("RGB") : m_space == Space::Gray ? QStringLiteral("Gray")
                                                                                          : QStringLiteral("CMYK");
    QStringList parts;
    for (int i = 0; i < componentCount(); ++i)
        parts << QString::number(m_c[size_t(i)]);
    parts << QString::number(m_alpha);
    return name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Also runs during static initialisation, before main when linked into a program, so code added
// here must not rely on an application object.
void Color::registerArchiveCoder()
{
    (void)registeredAtLoad;
    ArchiveClass entry;
    entry.className = QStringLiteral("NSColor");
    entry.classes = {QStringLiteral("NSColor"), QStringLiteral("NSObject")};
    entry.metaTypeId = qMetaTypeId<Color>();
    entry.encode = encodeColor;
    entry.decode = decodeColor;
    KeyedArchiver::registerClass(entry);
    LegacyUnarchiver::registerClass(QStringLiteral("NSColor"), readLegacyColor);
}

} // namespace vp
