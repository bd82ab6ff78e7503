// The shared drawing of a run as form XObjects, over the page tree Qt's
// engine writes (one /Pages node whose kids are the pages).
#include "Platform/Print/PdfSharedForms.h"

#include "PdfObjects.h"

#include <algorithm>
#include <cmath>

#include <zlib.h>

namespace vp {
namespace {

using namespace pdf;

Error formsError(const QString &why)
{
    return Error(QString::fromLatin1(KTErrorDomain), 21,
                 QStringLiteral("PDF のページに共通の図形を書き出せませんでした（%1）。").arg(why));
}

QByteArray reference(int number) { return QByteArray::number(number) + " 0 R"; }

QByteArray zlibCompressed(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

// The box of a form drawn on pages of media box: the page's box with a
// page's size of room on every side. A form clips to its box, and at the
// box's edge that clip would shade the page's last partial row of pixels
// differently from the page's own edge; so the form's box lies outside the
// page and only the page clips. Empty when media box is not four numbers.
QByteArray formBox(const QByteArray &mediaBox)
{
    if (!mediaBox.startsWith('[') || !mediaBox.endsWith(']'))
        return {};
    const QList<QByteArray> words = mediaBox.mid(1, mediaBox.size() - 2).simplified().split(' ');
    double v[4];
    if (words.size() != 4)
        return {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = words[i].toDouble(&ok);
        if (!ok)
            return {};
    }
    const double w = std::abs(v[2] - v[0]), h = std::abs(v[3] - v[1]);
    return "[" + QByteArray::number(std::min(v[0], v[2]) - w) + " " + QByteArray::number(std::min(v[1], v[3]) - h) +
           " " + QByteArray::number(std::max(v[0], v[2]) + w) + " " + QByteArray::number(std::max(v[1], v[3]) + h) + "]";
}

// A template page's drawing as one form: its content streams in order,
// its box and its resources.
bool writeForm(const Source &pdf, const Xref &x, int page, Update &update, int form, QString *why)
{
    const QByteArray body = objectBody(pdf, x, page);
    if (textOf(body, valueOf(body, "/Type")) != "/Page") {
        *why = QStringLiteral("a template that is not a page");
        return false;
    }
    const QList<int> streams = refsIn(textOf(body, valueOf(body, "/Contents")));
    QByteArray drawing;
    for (int stream : streams) {
        QByteArray data;
        if (!streamData(pdf, x, stream, data)) {
            *why = QStringLiteral("an unreadable content stream");
            return false;
        }
        drawing += data;
        drawing += '\n'; // streams join at a token boundary
    }
    const QByteArray box = formBox(textOf(body, valueOf(body, "/MediaBox")));
    const QByteArray resources = textOf(body, valueOf(body, "/Resources"));
    if (streams.isEmpty() || box.isEmpty() || resources.isEmpty()) {
        *why = QStringLiteral("a template page without contents, box or resources");
        return false;
    }
    const QByteArray compressed = zlibCompressed(drawing);
    update.writeStream(form, compressed.isEmpty() ? drawing : compressed, !compressed.isEmpty(),
                       "/Type /XObject /Subtype /Form /BBox " + box + " /Resources " + resources);
    return true;
}

} // namespace

namespace {

bool applyForms(const Source &pdf, Update &update, int belowPage, int abovePage, Error *error)
{
    Xref x;
    if (!readXref(pdf, x))
        return setError(error, formsError(QStringLiteral("no cross-reference table")));
    const int treeNode = refAfter(objectBody(pdf, x, refNumber(x.root)), "/Pages");
    QByteArray tree = treeNode < 0 ? QByteArray() : objectBody(pdf, x, treeNode);
    const Span kidsSpan = valueOf(tree, "/Kids");
    const Span countSpan = valueOf(tree, "/Count");
    if (textOf(tree, valueOf(tree, "/Type")) != "/Pages" || kidsSpan.isEmpty() || countSpan.isEmpty())
        return setError(error, formsError(QStringLiteral("no page tree")));
    const QList<int> kids = refsIn(textOf(tree, kidsSpan));
    const auto isTemplate = [&](qsizetype i) { return i == belowPage || i == abovePage; };
    if (belowPage >= kids.size() || abovePage >= kids.size() || belowPage == abovePage)
        return setError(error, formsError(QStringLiteral("no such template page")));

    const auto fail = [&](const QString &why) { return setError(error, formsError(why)); };
    update.setFirstNew(x.size);
    // Every page draws the form below, its own content in a saved state of
    // its own (a page's content leaves its transformation and text state
    // set), then the form above: two small streams around its content.
    QByteArray entries, beforeText = "q\n", afterText = "Q\n";
    QString why;
    for (const auto &[position, name] : {std::pair{belowPage, "VPSharedBelow"}, std::pair{abovePage, "VPSharedAbove"}}) {
        if (position < 0)
            continue;
        const int form = update.reserve();
        if (!writeForm(pdf, x, kids[position], update, form, &why))
            return fail(why);
        entries += QByteArray("/") + name + " " + reference(form) + " ";
        const QByteArray drawing = QByteArray("q /") + name + " Do Q\n";
        if (position == belowPage)
            beforeText.prepend(drawing);
        else
            afterText.append(drawing);
    }
    const int before = update.reserve(), after = update.reserve();
    update.writeStream(before, beforeText);
    update.writeStream(after, afterText);

    QList<int> pages;
    int resourcesDone = -1;
    for (qsizetype i = 0; i < kids.size(); ++i) {
        if (isTemplate(i))
            continue;
        pages.append(kids[i]);
        QByteArray page = objectBody(pdf, x, kids[i]);
        if (textOf(page, valueOf(page, "/Type")) != "/Page")
            return fail(QStringLiteral("a page tree of more than one level"));
        if (!wrapContents(page, before, after))
            return fail(QStringLiteral("a page without contents"));
        if (!addPageResources(pdf, x, page, "/XObject", entries, update, resourcesDone))
            return fail(QStringLiteral("unreadable resources"));
        update.write(kids[i], page.trimmed());
    }

    // The tree without the template pages (the later span first, so the earlier stays where it is).
    QByteArray kidsText = "[";
    for (int page : pages)
        kidsText += reference(page) + " ";
    kidsText += "]";
    const bool countFirst = countSpan.from < kidsSpan.from;
    const auto replaceSpan = [&tree](Span s, const QByteArray &text) { tree.replace(s.from, s.to - s.from, text); };
    if (countFirst) {
        replaceSpan(kidsSpan, kidsText);
        replaceSpan(countSpan, QByteArray::number(pages.size()));
    } else {
        replaceSpan(countSpan, QByteArray::number(pages.size()));
        replaceSpan(kidsSpan, kidsText);
    }
    update.write(treeNode, tree.trimmed());
    return update.finish(x) || fail(QStringLiteral("the update could not be written"));
}

} // namespace

bool PdfSharedForms::apply(QByteArray &pdf, int belowPage, int abovePage, Error *error)
{
    if (belowPage < 0 && abovePage < 0)
        return true;
    return amendBytes(pdf, [&](const Source &source, Update &update) {
        return applyForms(source, update, belowPage, abovePage, error);
    });
}

bool PdfSharedForms::applyToFile(const QString &path, int belowPage, int abovePage, Error *error)
{
    if (belowPage < 0 && abovePage < 0)
        return true;
    QString problem;
    if (amendFile(path,
                  [&](const Source &pdf, Update &update) {
                      return applyForms(pdf, update, belowPage, abovePage, error);
                  },
                  &problem))
        return true;
    return problem.isEmpty() ? false : setError(error, formsError(problem));
}

} // namespace vp
