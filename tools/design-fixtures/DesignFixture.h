// Test and benchmark designs: a postcard, an envelope or a label sheet with
// every stored item kind (text areas in both directions and rotated, dates,
// a comment, pictures, every shape, a free path, groups nested with a mask
// group inside, a mask group and locked items), placed from a seed; or the
// address side of a card as a user lays it out: the recipient's postal code
// in its boxes, address, name block (joint names, honorific) and customer
// barcode, the sender block and its postal code, nothing overlapping, on a
// postcard, an envelope of any size or each label of an A4 label sheet.
#pragma once
#include <QList>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

class KTDEDocument;

namespace DesignFixtures {

enum class Kind { Postcard, Envelope, Labels };
enum class Layout { EveryItem, AddressSide };

struct Options {
    Kind kind = Kind::Postcard;
    Layout layout = Layout::EveryItem;
    bool vertical = true;
    quint32 seed = 1;
    // Extra pictures and text areas on top of the one-of-each set.
    int extraPictures = 0;
    int extraTextAreas = 0;
    // An envelope's size in millimetres; empty: 120 × 235 (長形3号).
    QSizeF envelopeSize;
    // Labels: the A4 sheet with this many labels (one of labelSheetCounts());
    // 0: the default sheet.
    int labelsPerSheet = 0;
};

// The label counts of the A4 sheets the fixtures know.
QList<int> labelSheetCounts();

// Fills an empty document (layout size, label sheet, items).
void fill(KTDEDocument &document, const Options &options);

} // namespace DesignFixtures
