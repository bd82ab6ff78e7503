// The print-order pages' web view.
#include "KTNetPrintDescriptionWindow/CustomWkWebView.h"

CustomWkWebView::CustomWkWebView(QWidget *parent) : Platform::WebView(parent)
{
    setRefusesDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}
