// make_content_tree --resources DIR --built DIR [--release YYYY-MM-DD] OUTPUT
//
// Writes the tree of static files a content server hosts for this release,
// from the project's own files, below OUTPUT/VARNO<major>/:
//
//   _eosl.plist               the service is available ("eosl" empty)
//   _server_newVersion.plist  no newer program ("NewVersionRelease" NO)
//   _server_ts.plist          the contents tree: "name" "contents", every
//                             design, thumbnail and clip-art file below
//                             contents/ with its "sha256", and the release
//   _server_dic.plist         the postal dictionaries, each a zip archive
//                             below dic/ named <file>.<yyyyMMdd>.zip, their
//                             SHA-256 under "checksums", and the release
//   contents/template.csv     the program's own catalogue (blank designs,
//                             address sides, label sheets) and greeting
//                             fronts made here from the shipped greeting
//                             sentences and the roller stamp's pictures
//   contents/KeywordExclusionList.csv
//   contents/image.csv        clip art: the roller stamp's pictures as PNG
//   contents/...              every thumbnail and design the catalogues name
//
// --resources is the source tree's resources folder, --built the build's
// (the shipped address sides, blank designs and postal dictionaries). The
// release date defaults to the shipped local release list's, so a program
// of this build finds nothing newer; a deployment that publishes new content
// passes a later one.
#include "ContentTree.h"
#include "ContentTreeFiles.h"
#include "Platform/CommandLine/CommandLine.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

const vp::CommandLineUsage kUsage{
    "make_content_tree",
    "--resources DIR --built DIR [--release YYYY-MM-DD] OUTPUT",
    "この版のコンテンツサーバの静的なファイルを OUTPUT/VARNO29 の下に書く: 版の一覧、\n"
    "郵便番号辞書、デザインとイラストのカタログ。",
    "  --resources DIR        同梱のリソース（ソースツリーの resources/）\n"
    "  --built DIR            ビルドが作ったリソース\n"
    "  --release YYYY-MM-DD   配信する版の日付（既定は同梱の日付）\n",
    "  0  書いた;  1  ファイルを読めない・書けない;  2  引数の誤り\n"};

int usage(std::string_view problem = {}) { return vp::usageError(kUsage, problem); }

} // namespace

using namespace content_tree;

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // A build step never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString resources, built, output, releaseText;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("-h")) {
            std::fputs(vp::usageText(kUsage).c_str(), stdout);
            return 0;
        }
        if ((a == QLatin1String("--resources") || a == QLatin1String("--built") || a == QLatin1String("--release")) &&
            !args.isEmpty()) {
            (a == QLatin1String("--resources") ? resources : a == QLatin1String("--built") ? built : releaseText) =
                args.takeFirst();
        } else if (output.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            output = a;
        } else {
            return usage("unexpected argument " + a.toStdString());
        }
    }
    if (resources.isEmpty() || built.isEmpty() || output.isEmpty())
        return usage("--resources, --built and OUTPUT are needed");
    QDateTime release = releaseText.isEmpty()
                            ? shippedReleaseDate(resources)
                            : QDateTime(QDate::fromString(releaseText, Qt::ISODate), QTime(0, 0), Qt::UTC);
    if (!release.isValid()) {
        std::fprintf(stderr, "make_content_tree: no valid release date\n");
        return 2;
    }
    if (QFileInfo::exists(output)) {
        std::fprintf(stderr, "make_content_tree: %s exists already\n", qPrintable(output));
        return 2;
    }

    const QString folder = output + QStringLiteral("/VARNO29");
    const QString contents = folder + QStringLiteral("/contents");
    QByteArray catalogue;
    bool ok = copyShippedCatalogue(built + QStringLiteral("/SharedSupport/VARNO29"), contents, &catalogue) &&
              writeGreetings(resources, contents, &catalogue) &&
              writeBytes(contents + QStringLiteral("/template.csv"), catalogue) &&
              writeBytes(contents + QStringLiteral("/KeywordExclusionList.csv"), "宛名\r\n白紙\r\n") &&
              writeClipArt(resources, contents) &&
              writePlist(folder + QStringLiteral("/_eosl.plist"), {{QStringLiteral("eosl"), QString()}}) &&
              writePlist(folder + QStringLiteral("/_server_newVersion.plist"),
                         {{QStringLiteral("NewVersionRelease"), false}}) &&
              writePlist(folder + QStringLiteral("/_server_ts.plist"),
                         {{QStringLiteral("name"), QStringLiteral("contents")},
                          {QStringLiteral("newContents"), treeNodes(contents)},
                          {QStringLiteral("release"), releaseRecord(release, "新しいテンプレートとイラストがあります。")}}) &&
              writeDictionaries({built, resources, built + QStringLiteral("/SharedSupport/VARNO29"),
                                 resources + QStringLiteral("/SharedSupport/VARNO29")},
                                folder, release);
    if (!ok) {
        std::fprintf(stderr, "make_content_tree: %s\n", qPrintable(content_tree::firstError()));
        return 1;
    }
    return 0;
}
