// Fonts by PostScript name, family, full name or localised name through
// fontconfig, with the program's own name mapping (resources/fonts/fonts.conf)
// for the fonts designs name but this system lacks. A Font keeps the name it
// was asked for (designs store that name) and the installed face that draws it.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QFont>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QRawFont;

namespace vp {

// Loads resources/fonts/fonts.conf on top of the system's fontconfig set-up
// and makes it current. Call once before the first font is used (before
// QGuiApplication is created is best; later calls only reload). Returns false
// when the file is missing or unreadable; fonts then work without the mapping.
bool initializeFonts(Error *error = nullptr);
// Same, with an explicit configuration file (tests).
bool initializeFontsWithConfiguration(const QString &path, Error *error = nullptr);

// One installed face as fontconfig lists it.
struct FontFace {
    QString postScriptName;     // "IPAMincho"
    QString family;             // "IPAMincho" (the first, usually English, family name)
    QString localizedFamily;    // "IPA明朝" (the Japanese family name when there is one)
    QString style;              // "Regular"
    QString localizedStyle;     // the Japanese face name when there is one, else style
    QString fullName;           // "IPAMincho"
    QString localizedFullName;  // "IPA明朝"
    QString filePath;
    int faceIndex = 0;
    int weight = 80;            // fontconfig weight (80 regular, 200 bold)
    bool italic = false;

    bool isValid() const { return !filePath.isEmpty(); }
    bool operator==(const FontFace &o) const { return filePath == o.filePath && faceIndex == o.faceIndex; }
};

class FontDatabase {
public:
    // The face for a name: an installed PostScript name, full name, family
    // (English or localised, regular face preferred) or a mapped name of the
    // program's configuration, in that order. None when nothing matches.
    static std::optional<FontFace> resolve(const QString &name);
    // The installed face with exactly this PostScript name.
    static std::optional<FontFace> faceWithPostScriptName(const QString &postScriptName);
    // True when the name is installed (PostScript, full or family name) or mapped.
    static bool isAvailable(const QString &name);
    // True when the program's configuration maps the name to stand-in faces.
    static bool isMappedName(const QString &name);
    // Family names of every installed face (English names, sorted, no duplicates).
    static QStringList availableFamilies();
    // Faces of a family (English or localised name).
    static QList<FontFace> facesOfFamily(const QString &family);
    // Every installed face.
    static QList<FontFace> allFaces();
};

class Font {
public:
    // An invalid font.
    Font();
    // The font of a name (see FontDatabase::resolve) at a point size.
    static std::optional<Font> withName(const QString &name, double pointSize);
    // The program's Japanese user-interface font ("HiraginoSans-W3" as the
    // system names it, drawn by its stand-in).
    static Font systemFont(double pointSize);
    static Font fromFace(const FontFace &face, double pointSize);
    // A font that keeps the name and size even when no face answers to the
    // name (read from a stored design made where that font was installed);
    // such a font is not valid and text layout draws it with its default font.
    static Font named(const QString &name, double pointSize);

    bool isValid() const { return m_face.isValid(); }
    // The name asked for (kept when it is a mapped name).
    QString postScriptName() const { return m_name; }
    // The family and the name shown to users: the asked-for name for mapped
    // names, else the installed face's localised full name.
    QString familyName() const;
    QString displayName() const;
    double pointSize() const { return m_size; }
    Font withSize(double pointSize) const;
    const FontFace &face() const { return m_face; }

    // Metrics in points (ascender up, descender down, both positive).
    double ascender() const;
    double descender() const;
    double leading() const;
    // ascender + descender + leading: the default line height.
    double lineHeight() const;

    // A QFont for the installed face at the point size (widgets, printing).
    QFont toQFont() const;

    // Same name and size.
    bool operator==(const Font &o) const { return m_name == o.m_name && m_size == o.m_size && m_face == o.m_face; }
    bool operator!=(const Font &o) const { return !(*this == o); }

private:
    QString m_name;
    FontFace m_face;
    double m_size = 0;
};

} // namespace vp

Q_DECLARE_METATYPE(vp::Font)
