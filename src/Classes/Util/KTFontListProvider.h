// Where a family pop-up takes its families from.
#pragma once

#include <QStringList>

class FontListProvider {
public:
    virtual ~FontListProvider() = default;
    // Family names in the order the menu shows them.
    virtual QStringList availableFontFamiliesWithSize(double size) = 0;
};

// The cached Japanese or all-family list, as "OnlyJpFont" says; the size is
// ignored. The font pop-ups of the inspectors and the settings window use it.
class KTSortedFontListProvider : public FontListProvider {
public:
    QStringList availableFontFamiliesWithSize(double size) override;
};

// The Japanese families, tested afresh on every call.
class KTJapaneseFontListProvider : public FontListProvider {
public:
    QStringList availableFontFamiliesWithSize(double size) override;
};

// Every family, sorted case-insensitively, without empty names and names
// beginning with "."; the size is ignored.
class DefaultFontListProvider : public FontListProvider {
public:
    QStringList availableFontFamiliesWithSize(double size) override;
};
