// The date item: one line (or column) showing the current date in one of the
// display formats (Japanese era or Western year, Arabic digits or kanji
// numerals), horizontal or vertical, in one font, size, colour, alignment and
// kerning for the whole text. The date is taken each time the item is drawn;
// its text is made again when the day, zone, format or numerals change.
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Items/KTDEObjectFontSettings.h"
#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"

#include <QDate>

#include <optional>

class KTDEDate : public KTDEObject, public KTDEFontSettingsItem {
public:
    static constexpr const char *kDesignDateFunctionNo = "M6-0020";

    KTDEDate();
    ~KTDEDate() override;

    QString className() const override { return QStringLiteral("KTDEDate"); }
    std::shared_ptr<KTDEObject> copy() const override;

    // Replaces every character; no undo, no change notice.
    void setContents(const vp::AttributedString &text);
    void setContents(const QString &plainText);
    const KTDETextStorageRef &contents() const { return m_contents; }

    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEObject::capabilities();
        c.canSetFillColor = false;
        return c;
    }
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    // The date of the clock when the run draws it: the same on every card of a run.
    bool drawsTheSameForEveryAddressee() const override { return true; }
    // The date text for now, the format type and the kanji flag.
    QString createDateString() const;

    QSizeF maxSize() const override;
    QSizeF requiredSize(double limit) const;
    void makeNaturalSize() override;
    void setBounds(const QRectF &r) override;

    bool isVertical() const { return m_isVertical; }
    void setVertical(bool vertical);
    bool isKanji() const { return m_isKanji; }
    void setIsKanji(bool kanji);
    qint64 dateFormatType() const { return m_dateFormatType; }
    void setDateFormatType(qint64 type);

    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;

    // ---- Font (KTDEFontSettingsItem): names are display names.
    std::optional<vp::Font> font() const override;
    void setFont(const vp::Font &font);
    QString fontName() const override;
    void setFontName(const QString &displayName) override;
    double fontSize() const override;
    void setFontSize(double size) override;
    vp::Color fontColor() const override;
    void setFontColor(const vp::Color &color) override;
    bool takesDisplayFontNames() const override { return true; }

    // Whole-text attributes.
    void setContentsAttribute(const std::function<void(vp::TextAttributes &)> &change);
    std::optional<vp::TextAttributes> contentsAttributes() const;

    // Alignment as the inspector's button index (0 left, 1 centre, 2 right,
    // 3 justified) and as the platform value.
    qint64 alignment() const;
    void setAlignment(qint64 index);
    int textAlignment() const;
    void setTextAlignment(int platformAlignment);
    double kerning() const;
    void setKerning(double kern);

    bool passesFontCheck(KTDEFontCheck check) const override;
    void useSystemFontIfNeed() override;

    void calledOperationAPI() const override;
    static void sendUsageReport();

private:
    void writeParagraphAlignment(vp::TextAlignment alignment);

    // The last date text made and what it was made from.
    struct DateText {
        QString zone;
        QDate day;
        qint64 formatType = 0;
        bool kanji = false;
        QString text;
    };
    mutable std::optional<DateText> m_lastDateText;

    KTDETextStorageRef m_contents;
    bool m_isVertical = false;
    bool m_isKanji = false;
    qint64 m_dateFormatType = 0;
};
