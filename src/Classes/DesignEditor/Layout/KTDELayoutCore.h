// The address layout engine: given a layout context's character buffer and
// the engine's parameter block, it places every character of an address or a
// postal code in an item's rectangle, vertically or horizontally, and keeps
// the placed entries until its next layout. Fonts are measured through
// KTDELayoutMetrics; KTDEAutoLayout adds the drawing.
#pragma once

#include "Classes/DesignEditor/Layout/KTDELayoutContext.h"
#include "Classes/DesignEditor/Layout/KTDELayoutEntries.h"
#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include <QRectF>

#include <utility>

namespace KTDENameText {
struct NameBlock;
}

class KTDELayoutCore {
public:
    enum LayoutType : qint16 { RecipientAddress = 1, RecipientName = 2, SenderBlock = 3, RecipientZip = 4, SenderZip = 5 };
    enum Direction : qint16 { Horizontal = 1, Vertical = 2 };

    explicit KTDELayoutCore(qint64 layoutType);
    virtual ~KTDELayoutCore();
    KTDELayoutCore(const KTDELayoutCore &) = delete;
    KTDELayoutCore &operator=(const KTDELayoutCore &) = delete;

    // The engine's parameter block; the three default honorifics are cleared,
    // every other field keeps its value from the previous layout.
    AtLayParam &getLayoutParamBuf();
    const AtLayParam &layoutParam() const { return m_param; }

    qint16 layoutType() const { return m_layoutType; }
    qint64 GetLayoutDir() const { return m_layoutDir; }
    qint16 GetSendPattern() const { return m_param.jSendPattern; }
    qint16 GetSendZipMark() const;
    void correctDrawZipcode(double top, double bottom)
    {
        m_correctTop = top;
        m_correctBot = bottom;
    }
    double correctTop() const { return m_correctTop; }
    double correctBot() const { return m_correctBot; }

    // Lays the context's buffer out in the rectangle (direction 2 vertical,
    // 1 horizontal), measuring with the context's metrics. A failure while
    // laying out leaves an empty layout and is logged; it never reaches the
    // caller. Without a context, the calling thread's.
    void makeLayout(KTDELayoutContext &context, const QRectF &rect, qint64 direction);
    void makeLayout(const QRectF &rect, qint64 direction);
    const KTVector &layoutArray() const { return m_entries.array(); }
    // The placed entries with the texts of the joined contact lines.
    const KTDELayoutEntries &entries() const { return m_entries; }

    // Styles of a part (the part counts for the sender block only; -1 otherwise).
    QString GetLayoutFont(int part) const;
    vp::Color GetLayoutColor(int part) const;
    qint16 GetLayoutSize(int part) const;
    void setLayoutFont(const QString &font, int part);
    void setLayoutColor(const vp::Color &color, int part);
    void setLayoutSize(qint16 size, int part);

    // The font size whose glyph box fits the cell; the cell becomes the
    // measured box. With applyPercentage the size percentage is applied.
    double GetFontSizeSub(AtPoint &cell, const QString &fontName, qint16 layoutSize, bool applyPercentage) const;
    double GetFontSize(AtPoint &cell, int part, bool applyPercentage) const;
    double GetStringWidth(const QString &text, const QString &fontName, double fontSize, int part) const;

    // Postal-code boxes of the item rectangle: false for layout types other than 4 and 5.
    bool CalcZipFrame(const AtRect &rect, AtRect frame[7], double *bigFrame, double *smallFrame, double *upperSize,
                      double *lowerSize) const;

    // Placement primitives (public for the blocks of the other layout types and tests).
    void InitLayoutData(qint16 direction);
    void addSizeAtLayDataToLayoutArray(double fontSize);
    void SetLayoutData(const QString &text, AtRect &pos, double delta, bool isVert);
    void SetNameData(const QString &text, const AtRect &pos, double fpoint, qint16 draw, qint16 chrsize,
                     qint16 chrmax, bool isVert);

    // Points taken off lines 2 and 3 when they are smaller, and their floor.
    static constexpr qint16 sAdrs2SmallVal = 2, sAdrs2SmallMin = 1;

protected:
    // Changes whenever the entries or the parameters may have changed (a
    // layout, a parameter or style reached for writing): what was drawn for
    // one revision holds until the next.
    quint64 layoutRevision() const { return m_revision; }
    // The context of the layout or drawing under way (the calling thread's
    // outside one).
    KTDELayoutContext &context() const;
    // Binds a context to the engine while a layout or a drawing runs.
    class ContextScope {
    public:
        ContextScope(const KTDELayoutCore &engine, KTDELayoutContext &context)
            : m_engine(engine), m_previous(engine.m_context)
        {
            m_engine.m_context = &context;
        }
        ~ContextScope() { m_engine.m_context = m_previous; }
        ContextScope(const ContextScope &) = delete;
        ContextScope &operator=(const ContextScope &) = delete;

    private:
        const KTDELayoutCore &m_engine;
        KTDELayoutContext *m_previous;
    };

private:
    void dispatch(const AtRect &area);
    void makeAdrsAdrsChar(const AtRect &area);
    void makeAdrsNameChar(const AtRect &area);
    void makeSendNameChar(const AtRect &area);
    // The organization block: places the organization name and the two
    // department lines and moves the three rectangles' starts to where they
    // begin. The recipient hands back the size and pitch of a job title on a
    // line of its own (fpoint4, delta4); the sender writes neither.
    void MakeKaishaBlock(KTDENameText::NameBlock &nb, AtRect &rKaisha, AtRect &rBusho1, AtRect &rBusho2,
                         double *fpoint4, double *delta4, bool isVert);
    // The name block: job title, the names with joint names on lines of
    // their own or joined, readings and relations (sender), honorifics.
    void MakeShimeiBlock(KTDENameText::NameBlock &nb, AtRect &rName, AtRect &rBusho2, double ratio, double fpoint4,
                         double *delta4, bool isVert);
    // The sender's contact lines in their band (plain, joined or side-arranged).
    void makeSendContactLines(const AtRect &band, double nameStart, bool isVert);
    // Start and end along the line of the character boxes appended from index from on.
    std::pair<double, double> usedExtent(size_t from, bool isVert) const;
    // Converts the address lines into the work lines; returns their weights.
    void convertAddressLines(const QString &l1, const QString &l2, const QString &l3, bool vert, qint16 w[3]);
    // The first cells of the sender's address lines 2 and 3.
    void adjustSenderAddress23Position(AtRect &pos2, AtRect &pos3, const AtRect &area, const int cells[3],
                                       double d, double r, bool vert) const;
    void SetAdrsData(const AtRect &area, qint16 w1, qint16 w2, qint16 w3, bool isVert);
    // The character cell of the converted address lines in their area
    // (weight sum S), their display lengths and the cell count along a line.
    AtPoint addressCell(const AtRect &area, double S, bool isVert, int cells[3], int *cellCount) const;
    void makeZipChar(const AtRect &area);
    AtCharStyle *styleOf(int part);
    const AtCharStyle *styleOf(int part) const;

    qint16 m_layoutType;
    qint16 m_layoutDir = Horizontal;
    AtLayParam m_param;
    QString m_address[3];
    qint16 m_addressNum[3] = {4, 4, 4};
    double m_correctTop = 0, m_correctBot = 0;
    KTDELayoutEntries m_entries;
    mutable KTDELayoutContext *m_context = nullptr;
    quint64 m_revision = 0;
};
