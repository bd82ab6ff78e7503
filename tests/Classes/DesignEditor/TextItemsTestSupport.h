// Shared set-up of the text item tests: fonts and a widget application
// (offscreen), a document with a paper size, a canvas stub, and PDF output
// read back with pdftotext -bbox.
#pragma once

#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace textitems {

inline QApplication *application()
{
    static int argc = 1;
    static char name[] = "textitems_test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return app;
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override { application(); }
};

inline const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new Environment);
    return true;
}();

// A canvas that records what the items ask of it.
class ViewStub : public QWidget, public KTDEDesignViewInterface {
public:
    double scale = 1;
    KTDEObject *editing = nullptr;
    void *editor = nullptr;
    int redisplays = 0;
    double adjustedScaleFactor() const override { return scale; }
    KTDEObject *editingGraphic() const override { return editing; }
    void setEditingGraphic(KTDEObject *item, void *editorView) override
    {
        editing = item;
        editor = editorView;
    }
    void setNeedsDisplay() override { ++redisplays; }
    void setNeedsDisplayInRect(const QRectF &) override { ++redisplays; }
};

class Controller : public KTDEDocumentWindowController {
public:
    KTDEDesignViewInterface *view = nullptr;
    KTDEDesignViewInterface *designView() const override { return view; }
};

// A document with an A6 postcard paper (100 x 148 mm) in points.
inline std::unique_ptr<KTDEDocument> makeDocument()
{
    auto d = std::make_unique<KTDEDocument>();
    d->printSettings().setDocumentSize(QSizeF(283.46, 419.53));
    d->undoManager()->setGroupsByEvent(true);
    return d;
}

struct PdfWord {
    QString text;
    QRectF box;
};

// Draws into a one-page PDF of the given size (points) and reads every word
// back with its box. Empty when pdftotext is missing.
inline QList<PdfWord> drawToPdfAndRead(const QSizeF &pageSize, const std::function<void(QPainter &)> &draw,
                                       QByteArray *pdfData = nullptr)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    {
        QPdfWriter w(pdf);
        w.setResolution(72);
        w.setPageSize(QPageSize(pageSize, QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        draw(p);
    }
    if (pdfData) {
        QFile f(pdf);
        if (f.open(QIODevice::ReadOnly))
            *pdfData = f.readAll();
    }
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!proc.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    QList<PdfWord> out;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        out.append({m.captured(5), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return out;
}

inline QString joinedText(const QList<PdfWord> &words)
{
    QString s;
    for (const PdfWord &w : words)
        s += w.text;
    return s;
}

} // namespace textitems
