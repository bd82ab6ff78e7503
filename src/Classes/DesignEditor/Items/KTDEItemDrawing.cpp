// The shared drawing helpers of the items: canvas scale and modes, highlight
// colours and the creation cursor.
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"

#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Platform/Foundation/Bundle.h"

#include <QCursor>
#include <QPixmap>

// Answers the drawing questions of items from the canvas they are given, with fixed answers when
// there is none: scale 1, no edit mode, no ruler. The highlight colours are constants, and the
// creation cursor is built once and kept.
double KTDEItemDrawing::drawingScaleWithView(const KTDEDesignViewInterface *view)
{
    if (!view)
        return 1.0;
    const double s = view->adjustedScaleFactor();
    return s > 0 ? s : 1.0;
}

bool KTDEItemDrawing::isEditMode(const KTDEDesignViewInterface *view) { return view && view->isEditMode(); }

bool KTDEItemDrawing::hasRuler(const KTDEDesignViewInterface *view) { return view && view->hasRuler(); }

vp::Color KTDEItemDrawing::hilightMaskColor() { return vp::Color::fromRGB(127 / 255.0, 1, 1, 0.6); }

vp::Color KTDEItemDrawing::hilightLineColor() { return vp::Color::fromRGB(0, 139 / 255.0, 1, 1); }

QCursor KTDEItemDrawing::creationCursor()
{
    // Built on the first call, which must come after the application object exists, since QPixmap
    // needs it.
    static const QCursor cursor = [] {
        const vp::Bundle &b = vp::Bundle::mainBundle();
        QString path = b.pathForResource(QStringLiteral("Cross"), QStringLiteral("png"));
        if (path.isNull())
            path = b.pathForResource(QStringLiteral("Cross"), QStringLiteral("png"), QStringLiteral("images"));
        const QPixmap pix(path);
        // A picture that is not found or cannot be decoded ends in the cross-hair.
        if (path.isNull() || pix.isNull())
            return QCursor(Qt::CrossCursor);
        return QCursor(pix, pix.width() / 2, pix.height() / 2);
    }();
    return cursor;
}
