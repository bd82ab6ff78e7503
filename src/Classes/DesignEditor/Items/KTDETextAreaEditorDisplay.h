// Where an in-place text editor shows while it edits: the canvas makes one
// for the editor when it is placed on it (KTDEDesignViewInterface::
// newTextEditorDisplay). A widget canvas shows the editor in a child widget
// that draws it and hands it the keys and the input method; a view without
// widgets makes none, and the editor then works without a display.
#pragma once

#include <QRectF>

class KTDEDesignViewInterface;

class KTDETextAreaEditorDisplay {
public:
    virtual ~KTDETextAreaEditorDisplay() = default;

    // Shows the editor on a canvas (again, after removeFromView), over the
    // editor's frame; a view the display cannot show on leaves it as it is.
    virtual void showInView(KTDEDesignViewInterface *view) = 0;
    // Hides the editor and takes it off its canvas.
    virtual void removeFromView() = 0;
    // The editor's frame in sheet points, on the canvas it shows on (or none).
    virtual void setFrame(const QRectF &frame, KTDEDesignViewInterface *view) = 0;
    // Redraws the editor.
    virtual void redisplay() = 0;
    // Gives the editor the keyboard.
    virtual void focus() = 0;
};
