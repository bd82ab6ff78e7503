// The pen tool on the canvas: its mode, its cursor and the notices of its
// start and end (its presses are the mouse part's).
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

void KTDEDesignView::startPenTool()
{
    m_isPenToolMode = true;
    setCursor(Qt::CrossCursor);
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidStartNotification),
                                                             this);
    emit penToolModeDidStart();
}

void KTDEDesignView::startPenToolWithItem(KTDEObject *) { startPenTool(); }

void KTDEDesignView::endPenTool()
{
    m_isPenToolMode = false;
    unsetCursor();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(PenToolModeDidEndNotification), this);
    emit penToolModeDidEnd();
}

