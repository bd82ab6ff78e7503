// The font page of the sender inspector: for each part of the sender block
// (postcode, address, name, contact lines) a family pop-up, a face pop-up, a
// size slider (the part's size percentage, over the block's size range of
// the font settings) and a colour well, and the box
// that prints every part in the postcode's font. While that box is on only
// the postcode's family and face can be chosen.
#pragma once
#include "Platform/Foundation/NotificationCenter.h"

#include <QString>

#include <array>
#include <functional>

class FontPopUpButton;
class FontStylePopUpButton;
class KTColorWell;
class KTDESender;
class QCheckBox;
class QSlider;
class QWidget;

class KTDESenderFontControls {
public:
    enum Part { PostCode, Address, Name, Contact, PartCount };
    // Runs a change of the block as one step named by the "UndoStrings"
    // key (none for an empty key).
    using Write = std::function<void(const QString &undoKey, const std::function<void(KTDESender &)> &change)>;
    using Sender = std::function<KTDESender *()>;

    KTDESenderFontControls(QWidget *page, Sender sender, Write write);

    void show(const KTDESender &sender);
    void updateFontList();

    QCheckBox *sameFontBox() const { return m_sameAll; }
    FontPopUpButton *familyPopUp(Part part) const { return m_rows[part].family; }
    FontStylePopUpButton *facePopUp(Part part) const { return m_rows[part].face; }
    QSlider *sizeSlider(Part part) const { return m_rows[part].size; }
    KTColorWell *colorWell(Part part) const { return m_rows[part].color; }

    void familyChosen(Part part);
    void faceChosen(Part part);
    void sizeChanged(Part part);
    void colorChanged(Part part);
    void sameFontClicked();

private:
    struct Row {
        FontPopUpButton *family = nullptr;
        FontStylePopUpButton *face = nullptr;
        QSlider *size = nullptr;
        KTColorWell *color = nullptr;
    };
    void enableFamilyAndFace(bool isSameFont);

    Sender m_sender;
    Write m_write;
    QCheckBox *m_sameAll = nullptr;
    std::array<Row, PartCount> m_rows;
    bool m_showing = false;
    vp::ScopedObserver m_settingObserver;
};
