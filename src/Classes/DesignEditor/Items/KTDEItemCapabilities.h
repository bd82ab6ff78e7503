// What the user may do with an item right now: the answers of one kind in
// one state, asked of KTDEObject::capabilities() before a command runs or a
// knob is drawn.
#pragma once

struct KTDEItemCapabilities {
    bool deletable = true;
    bool movable = true;
    bool resizable = true;
    bool copyable = true;
    bool cuttable = true;
    bool flippable = true;
    bool rotatable = true;
    bool bringable = true;
    // The inspector's width and height fields.
    bool widthEditable = true;
    bool heightEditable = true;
    bool maskable = false;
    bool needsHideHUD = false;
    bool canHideKnobs = true;
    bool canSetFillColor = true;
    bool hasNaturalSize = true;
    bool editable = false;
};
