// make_license TEXT OUTPUT.pdf
// Typesets the licence agreement (a UTF-8 text: the first line is the title,
// a blank line starts a paragraph) as an A4 PDF with embedded Japanese fonts.
#include "Platform/CommandLine/CommandLine.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// Turns a plain text into HTML and prints it to a PDF through QTextDocument and QPdfWriter. The
// text is cut at blank lines: the first piece becomes both the centred heading and the PDF's
// title, the others become paragraphs. Argument errors return before the input is opened, and the
// input is read before the writer is created. The final status comes from the size of the output
// file.
const vp::CommandLineUsage kUsage{
    "make_license",
    "TEXT OUTPUT.pdf",
    "使用許諾契約書 TEXT（UTF-8。最初の行が題名、空行で段落が始まる）を、日本語フォントを\n"
    "埋め込んだ A4 の PDF に組む。",
    {},
    "  0  書いた;  1  TEXT を読めない、または OUTPUT を書けない;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    for (const QString &a : args.mid(1))
        if (a.startsWith(QLatin1Char('-')))
            return vp::usageError(kUsage, "不明なオプション " + a.toStdString());
    // args includes the program name, so TEXT and OUTPUT.pdf make three.
    if (args.size() != 3)
        return vp::usageError(kUsage);
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_license: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Trimming first keeps leading blank lines from producing an empty title. "T\n\na\nb" gives
    // "T" and "a\nb".
    const QStringList paragraphs = QString::fromUtf8(in.readAll()).trimmed().split(QStringLiteral("\n\n"));
    QString html = QStringLiteral("<html><body style=\"font-family: 'IPAexMincho', 'IPAMincho'; font-size: 10.5pt;\">");
    for (int i = 0; i < paragraphs.size(); ++i) {
        // Escaping must come before the line breaks are inserted, or the br tags would be escaped
        // too and printed as text.
        const QString text = paragraphs.at(i).trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += i == 0 ? QStringLiteral("<h2 align=\"center\">%1</h2>").arg(text) : QStringLiteral("<p>%1</p>").arg(text);
    }
    html += QStringLiteral("</body></html>");

    QPdfWriter pdf(args.at(2));
    // The title is taken from the plain paragraph, not from the HTML, so it carries no entities
    // such as &amp;.
    pdf.setTitle(paragraphs.value(0).trimmed());
    pdf.setCreator(QStringLiteral("VarnoPellik"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20)));
    QTextDocument document;
    document.setHtml(html);
    document.print(&pdf);
    return QFile(args.at(2)).size() > 0 ? 0 : 1;
}
