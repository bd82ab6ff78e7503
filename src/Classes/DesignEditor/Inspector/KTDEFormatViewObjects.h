// A list of design items seen as one object with millimetre geometry: the
// common width, height, position and angle (nothing when the items
// disagree), and setters that give every item the same value.
#pragma once
#include <QList>
#include <QRectF>

#include <optional>

class KTDEDocument;
class KTDEObject;

class KTDEFormatViewObjects {
public:
    QList<KTDEObject *> items() const { return m_items; }
    void setItems(const QList<KTDEObject *> &items) { m_items = items; }
    KTDEDocument *document() const { return m_document; }
    void setDocument(KTDEDocument *document) { m_document = document; }

    // Values agree when, rounded to two decimals, they differ by less than 0.1.
    std::optional<double> widthInMM() const;
    std::optional<double> heightInMM() const;
    std::optional<double> posXInMM() const;
    std::optional<double> posYInMM() const;
    std::optional<double> angle() const;
    // The angle of the frontmost rotatable item (else the frontmost item).
    std::optional<double> angleOfFrontObject() const;

    void setWidthInMM(double mm);
    void setHeightInMM(double mm);
    void setPosXInMM(double mm);
    void setPosYInMM(double mm);
    // Rotates every item to the angle rounded to tenths of a degree.
    void setAngle(double degrees);

    bool widthEditable() const;
    bool heightEditable() const;
    bool isMovable() const;
    bool isRotatable() const;
    bool hasLockedItem() const;
    // The document holds a sender block or a sender postal code.
    bool hasSenderItem() const;
    bool contains(const KTDEObject *item) const { return m_items.contains(const_cast<KTDEObject *>(item)); }
    bool isRotating() const;
    void startRotating();
    void stopRotating();
    QRectF outerBounds() const;

    // The position of the angle dial for an angle, and the angle of a
    // position (the same turn both ways: the dial's 90 is angle 0).
    static double sliderValueForAngle(double angle);
    // What an angle field shows of an angle: 0 just below a full turn.
    static double shownAngle(double angle);

private:
    template <typename Get>
    std::optional<double> commonValue(Get get) const;

    QList<KTDEObject *> m_items;
    KTDEDocument *m_document = nullptr;
};
