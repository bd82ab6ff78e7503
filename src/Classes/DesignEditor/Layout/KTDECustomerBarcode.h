// The Japan Post customer barcode: the barcode string of a postal code and
// an address (postcode part, address-number part from a postal-dictionary
// look-up, letters as control-character pairs, padding, check character,
// start and stop codes), and the 4-state bars of a string.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class LUDic;

namespace KTDECustomerBarcode {

// Bar kinds: 1 long, 2 upper semi-long, 3 lower semi-long, 4 timing.
// The bars of one symbol ("0"-"9", "-", CC1-CC8 as "!" "\"" "#" "$" "%" "&"
// "'" "(", start "<", stop ">"); empty for characters without a symbol.
QString barsOfSymbol(QChar symbol);
// The symbol of three bars (or two for the start and stop codes); a null
// character when none has them.
QChar symbolOfBars(const QString &bars);

// The address-number part of the text after the matched town area.
QString addressPartFromRemainder(const QString &remainder);
// A high-rise building's floor code names the building and the floor in its
// town ("霞が関霞が関ビル（１階）"): that floor, and the building name written
// before it, belong to the town area. The remainder without them; any other
// town leaves it as it is.
QString withoutTownFloor(const QString &remainder, const QString &town);
// Letters as control-character pairs.
QString expandAlphabets(const QString &data);
// The check value 0-18 of the 20 data characters, and its symbol.
int checkValue(const QString &data);
QChar checkCharacter(int value);

struct Address {
    QString postCode, line1, line2, line3;
    bool specialNum = false;
};
// The data cut or padded to 20 characters (letters expanded first), framed by
// the check character and the start and stop codes.
QString finish(const QString &data);
// The 23-character barcode string, or empty when the address gives none.
// dic may be null (the look-ups then fail).
QString barcodeString(const Address &address, LUDic *dic);

struct Geometry {
    double barSize = 10, barWeight = 0.6;
};
// Tenths of a millimetre of a length in points.
int areaLength(double points);
// The size for an area length; 0 when the area is too short to draw.
double barSizeForAreaLength(int length);
double barWeightForWidthIndex(qint64 index, double current);

// The bars of a string on a grid of one unit, laid out horizontally from
// x = one space, y = 0 (the top of a long bar), at most 69 bars, and the
// total advance in units. The pitch, bar width and the four bar heights of
// every weight the item offers (steps of 0.05) are whole multiples of one
// unit, so the corners are whole numbers; another weight keeps unit 1, in
// points.
struct BarGrid {
    double unit = 1;      // points per unit
    QList<QRectF> bars;   // in units
    double advance = 0;   // in units
};
BarGrid barGrid(const QString &barcode, const Geometry &geometry);
// The same bars in points, and the total advance.
QList<QRectF> barRects(const QString &barcode, const Geometry &geometry, double *advance);

} // namespace KTDECustomerBarcode
