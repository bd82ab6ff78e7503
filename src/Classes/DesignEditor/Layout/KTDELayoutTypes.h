// The records of the address layout engine: the character buffer the items
// fill (AtLayChar), the parameter block of options, fonts and size
// percentages (AtLayParam), and the placed entries a layout produces and the
// drawing consumes (AtLayData). Rectangles are in view coordinates, y down.
#pragma once

#include "Platform/Graphics/Color.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct AtRect {
    double top = 0, left = 0, bottom = 0, right = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const AtRect &o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
};

// Each edge of r moved into the range of bounds (left and right into its
// left-right range, top and bottom into its top-bottom range).
inline AtRect atRectClamp(AtRect r, const AtRect &bounds)
{
    auto c = [](double v, double lo, double hi) { return v < lo ? lo : (v > hi ? (hi < lo ? lo : hi) : v); };
    r.left = c(r.left, bounds.left, bounds.right);
    r.right = c(r.right, bounds.left, bounds.right);
    r.top = c(r.top, bounds.top, bounds.bottom);
    r.bottom = c(r.bottom, bounds.top, bounds.bottom);
    return r;
}

struct AtPoint {
    double width = 0, height = 0;
};

struct AddressCharLengthInfo {
    double adrs1Len = 0, adrs2Len = 0, adrs3Len = 0;
};

// One line of the sender's contact lines.
struct AtTelLine {
    QString text;   // 241 units
    QString title;  // 61 units
    qint16 sideArrange = 2;
};

// The character buffer. Members hold at most their capacity minus one unit
// (the stored form's terminator); put() cuts longer text at a character
// boundary.
struct AtLayChar {
    static constexpr int ZipLength = 27, AdrsLength = 81, NameLength = 62, RenmeiLength = 358, KeishoLength = 9,
                         KaishaLength = 61, TelTextLength = 241, TelTitleLength = 61;
    QString zip;
    QString adrs1, adrs2, adrs3;
    QString name, nameKana;
    QString renmei;
    QString keisho, renKeisho;
    QString kaisha, busho1, busho2, yakushoku;
    AtTelLine tel[4];
    qint16 telJoin12 = 2, telJoin34 = 2;

    void clear();
    // Stores at most capacity - 1 units of text, never splitting a surrogate
    // pair or a base character from its combining marks.
    static void put(QString &member, const QString &text, int capacity);
};

// Font, colour and size percentage of one part of a layout.
struct AtCharStyle {
    QString font;
    vp::Color color = vp::Color::black();
    qint16 size = 100;
};

struct AtRenDispSb {
    qint16 printLine = 1, unionType = 2, onlyLine = 1, unionLine = 1, renmeiPos = 1, OnlySei = 2;
};

struct AtLayParam {
    struct {
        qint16 adrs1Num = 4, adrs2Num = 4, adrs3Num = 3, telFaxNum = 4, adrsHyphen = 4, numHyphen = 2, prefDisp = 0,
               adrs23Siz = 2;
    } mAdrsNumDisp;
    struct {
        qint16 kaishaSize = 1, ryakugo = 2, ryakuNum = 20, bushoSize = 1, unionBusho = 2, yakuPos = 5;
    } mKaishaDisp;
    struct {
        qint16 keishoPos = 2, keishoSize = 1;
        QString kaishaKeisho = QStringLiteral("御中"), yakuKeisho = QStringLiteral("殿"),
                nameKeisho = QStringLiteral("様");
    } mNameDisp;
    struct {
        AtRenDispSb adrs, send;
        qint16 printZok = 1, nextZok = 1, printKana = 1;
    } mRenmeiDisp;
    qint16 jSendPattern = 1, jSendPatOffice = 2, sendZipPos = 2, sendZipPat = 1, zipMark = 2;
    qint16 adrsZipPrint = 1, sendZipPrint = 1;
    AtCharStyle fntAdrsZip{QStringLiteral("Osaka")}, fntAdrsAdrs{QStringLiteral("MorvekSansL1-M")},
        fntAdrsName{QStringLiteral("MorvekSansL1-M")};
    qint16 fntSendSameFont = 2;
    AtCharStyle fntSendZip{QStringLiteral("Osaka")}, fntSendAdrs{QStringLiteral("MorvekSansL1-M")},
        fntSendName{QStringLiteral("MorvekSansL1-M")}, fntSendTel{QStringLiteral("MorvekSansL1-M")};
    AtCharStyle fntZipForSend{QStringLiteral("Osaka")};
};

// Control codes of AtLayData entries whose kind is 0.
enum AtLayCode : quint32 {
    AtLayStart = 1,
    AtLayTypeAgain = 2,
    AtLayDirection = 3,
    AtLayFontSize = 4,
    AtLayUprightGroup = 5,
    AtLayZipFrame = 6,
    AtLayZipTextVertical = 7,
    AtLayZipTextHorizontal = 8,
    AtLayJoinedContact = 9,
};

// One entry of a layout. kind != 0: a character (one UTF-16 unit, or a
// surrogate pair as high << 16 | low) in its cell rect. kind == 0: a control
// entry (ctrl) or the box or cell entry that follows one (rect).
struct AtLayData {
    quint32 kind = 0;
    AtRect rect;
    struct {
        quint32 code = 0;
        qint64 value = 0;
        quint32 aux1 = 0, aux2 = 0;
    } ctrl;
};

using KTVector = std::vector<AtLayData>;
