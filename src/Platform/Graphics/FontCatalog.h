// The installed font set as a whole: fonts registered for this process only,
// a counter that changes whenever the set changes (registration or a change
// of fontconfig's configuration or font folders), and the questions asked of
// a face as a whole: which characters it draws, which languages its family
// names are given in, which faces a font file holds.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Graphics/Font.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vp {

class FontCatalog {
public:
    // Makes the faces of a font file usable by this process (fontconfig's
    // application fonts, and Qt's font database when a GUI application runs);
    // nothing is installed for other programs. Safe to call from any thread.
    // False with an error when the file cannot be read as a font.
    static bool registerFontFile(const QString &path, Error *error = nullptr);
    // The files registered so far, in order.
    static QStringList registeredFontFiles();

    // Changes (grows) whenever the installed set changed.
    static quint64 generation();
    // Asks fontconfig whether its configuration or font folders changed since
    // they were loaded; when they did, loads them again (the program's own
    // configuration and the registered files included) and answers true.
    static bool reloadIfChanged();

    // The faces a font file holds (one, or several for a collection); empty
    // when the file is no readable font.
    static QList<FontFace> facesInFile(const QString &path);
    // True when the face has a glyph for every character of the text.
    static bool faceCoversText(const FontFace &face, const QString &text);
    // The languages its name table gives the face's family names in, as
    // language tags: "ja", "ko", "zh-Hans", "zh-Hant", "en" and others.
    // Each font file is read once: the answers are kept for this process and
    // in the name-language cache file (FontNameLanguageCache), so a later run
    // reads only files that are new or changed.
    static QStringList familyNameLanguages(const FontFace &face);
    // The same for many faces at once, in order, with one look at the cache file.
    static QList<QStringList> familyNameLanguagesOfFaces(const QList<FontFace> &faces);
    // The name table read from the face's file now, past every cache.
    static QStringList readFamilyNameLanguages(const FontFace &face);
    // How many name tables this process has read from font files so far.
    static quint64 nameTableReads();
};

} // namespace vp
