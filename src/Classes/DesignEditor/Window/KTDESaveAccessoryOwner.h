// The accessory of a design's save panel: one check box that makes the
// saved file the user's usual design. It is enabled only for designs that
// print an addressee; its state goes to the design document's flag.
#pragma once

class KTDEDocument;
class QCheckBox;
class QFileDialog;
class QWidget;

class KTDESaveAccessoryOwner {
public:
    // Puts the accessory into the panel (Qt's own panel, whose widgets can
    // take it) and limits the panel to design files. False, with a warning,
    // when the panel cannot hold it.
    static bool prepareSavePanel(QFileDialog &panel, KTDEDocument &design);

    QWidget *accessoryView() const { return m_accessoryView; }
    QCheckBox *usuallyUsedDesignFile() const { return m_usuallyUsedDesignFile; }

private:
    bool loadInto(QFileDialog &panel);

    // Owned by the panel they are put into.
    QWidget *m_accessoryView = nullptr;
    QCheckBox *m_usuallyUsedDesignFile = nullptr;
};
