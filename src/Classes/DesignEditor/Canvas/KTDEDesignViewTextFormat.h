// The text formatting of the canvas: font-panel changes applied to the
// selected text items (or to the selection of the text being edited), and
// the font and colour dialogs that make them. A change posts
// FontAttributesWillChangeNotification first and names its undo step.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Graphics/AttributedString.h"

#include <functional>

class KTDEDesignView;

class KTDEDesignViewTextFormat {
public:
    // Posted with the canvas's item host as sender before a font-panel change.
    static constexpr const char *FontAttributesWillChangeNotification =
        "KTDEDesignViewFontAttributesWillChangeNotification";

    explicit KTDEDesignViewTextFormat(KTDEDesignView &view) : m_view(view) {}

    // The font converted from the first character's (all text takes the
    // first character's attributes), every character's attributes
    // converted, or the background colour.
    void changeFont(const std::function<vp::Font(const vp::Font &)> &convert);
    void changeAttributes(const std::function<vp::TextAttributes(const vp::TextAttributes &)> &convert);
    void changeDocumentBackgroundColor(const KTDEColorRef &color);
    // The font dialog for the selected texts, and the colour dialog for
    // their text colour or their background.
    void orderFrontFontPanel();
    void orderFrontColorPanel(bool background);
    bool hasSelectedText() const;
    bool hasSelectedTextArea() const;

private:
    KTDEDesignView &m_view;
};
