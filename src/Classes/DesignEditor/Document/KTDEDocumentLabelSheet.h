// A design document's label sheet: the sheet definition of a label design
// (none for cards and envelopes), a new design made from a label-layout
// file, the default content of a new label design, and the card-size checks
// that tell postcards from label and other layouts. The document owns one
// (KTDEDocument::labelSheet()).
#pragma once
#include <QVariantMap>

#include <optional>

class KTDEDocument;

class KTDEDocumentLabelSheet {
public:
    explicit KTDEDocumentLabelSheet(KTDEDocument &document) : m_document(document) {}
    KTDEDocumentLabelSheet(const KTDEDocumentLabelSheet &) = delete;
    KTDEDocumentLabelSheet &operator=(const KTDEDocumentLabelSheet &) = delete;

    const std::optional<QVariantMap> &labelLayoutInfoDict() const { return m_labelLayoutInfoDict; }
    // With an undo step.
    void setLabelLayoutInfoDict(const std::optional<QVariantMap> &dict);
    // Without an undo step (the read walk).
    void setLabelLayoutInfoDictNoUndo(const std::optional<QVariantMap> &dict) { m_labelLayoutInfoDict = dict; }
    bool isLabelDesign() const { return m_labelLayoutInfoDict.has_value(); }

    // A label design's default content: postal code, address and name of the
    // addressee inside a 5 mm margin (nothing on labels under 30 x 20 mm).
    void initAsEmptyLabelDesign();
    // Makes a label sheet read from a label-layout file (skip and copy keys
    // added) this new design's sheet: the printer and paper remembered for
    // label designs, the file's print orientation, the label as the layout
    // size (turned in landscape).
    void readFromLabelLayoutXML(const QVariantMap &labelSheet);

    // A 148 x 100 mm layout either way round.
    static bool isPostCardSizeWithDoc(const KTDEDocument *document);
    bool isNotPostCardOrLabelLayout(const KTDEDocument *document) const;

private:
    KTDEDocument &m_document;
    std::optional<QVariantMap> m_labelLayoutInfoDict;
};
