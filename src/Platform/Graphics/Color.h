// Colour values with their colour space (RGB, gray or CMYK components, each
// 0..1, plus alpha), conversions to and from QColor, and the keyed-archive
// coder of the platform colour class "NSColor".
#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

#include <array>

namespace vp {

class Color {
public:
    enum class Space { RGB, Gray, CMYK };

    // The clear colour (RGB 0, 0, 0 at alpha 0).
    Color();
    static Color fromRGB(double r, double g, double b, double a = 1.0);
    // Components given as 0..255 (device RGB values as designers write them).
    static Color fromRGB255(int r, int g, int b, double a = 1.0);
    static Color fromGray(double white, double a = 1.0);
    static Color fromCMYK(double c, double m, double y, double k, double a = 1.0);
    // The colour of a QColor in its own space (CMYK stays CMYK, the rest is RGB).
    static Color fromQColor(const QColor &color);

    static Color black() { return fromGray(0); }
    static Color white() { return fromGray(1); }
    static Color clear() { return Color(); }

    Space space() const { return m_space; }
    // Components of the own space: 3 for RGB, 1 for gray, 4 for CMYK.
    int componentCount() const;
    double component(int i) const { return m_c[size_t(i)]; }
    double alpha() const { return m_alpha; }
    Color withAlpha(double a) const;

    // Components converted to RGB (gray w gives w, w, w; CMYK by the naive
    // formula r = (1 - c)(1 - k)).
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    // The colour converted to another space.
    Color converted(Space space) const;

    QColor toQColor() const;

    // Equal space, components and alpha.
    bool operator==(const Color &other) const;
    bool operator!=(const Color &other) const { return !(*this == other); }

    // Text for logs and debugging, e.g. "RGB(1, 0, 0, 1)".
    QString toString() const;

    // Registers the "NSColor" coder with the keyed archiver (done once when
    // the library loads; calling it again is harmless).
    static void registerArchiveCoder();

private:
    Space m_space = Space::RGB;
    std::array<double, 4> m_c{0, 0, 0, 0};
    double m_alpha = 0;
};

} // namespace vp

Q_DECLARE_METATYPE(vp::Color)
