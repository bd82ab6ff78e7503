// The web view of the print-order pages: nothing dragged onto it (files,
// links, text) is taken, so a drop never makes it open anything.
#pragma once

#include "Platform/WebView/WebView.h"

class CustomWkWebView : public Platform::WebView {
    Q_OBJECT
public:
    explicit CustomWkWebView(QWidget *parent = nullptr);
};
