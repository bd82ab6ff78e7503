// varno-thumbnailer -s SIZE INPUT OUTPUT: the freedesktop thumbnailer of
// design files. INPUT is a path or a file: URI; OUTPUT gets a PNG whose longer
// side is SIZE. Exit status 0 with a thumbnail, 1 without one, 2 on bad usage.
#include "Platform/CommandLine/CommandLine.h"
#include "ThumbnailProvider.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

const vp::CommandLineUsage kUsage{
    "varno-thumbnailer",
    "-s SIZE INPUT OUTPUT",
    "ファイルマネージャのためのデザインのサムネイル作成: デザイン INPUT（パスまたは\n"
    "file: URI）がメタデータに持つ画像を、長い辺が SIZE の PNG として OUTPUT に書く。",
    "  -s SIZE    サムネイルの長い辺のピクセル数（1 から 4096）\n"
    "  -h         --help と同じ\n",
    "  0  サムネイルを書いた;  1  書かなかった（デザインでない、または画像がない）;  2  引数の誤り\n"};

int usage(std::string_view problem = {}) { return vp::usageError(kUsage, problem); }

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int size = 0;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-h")) {
            std::fputs(vp::usageText(kUsage).c_str(), stdout);
            return 0;
        }
        if (a == QLatin1String("-s") && i + 1 < args.size()) {
            bool ok = false;
            size = args.at(++i).toInt(&ok);
            if (!ok || size <= 0 || size > 4096)
                return usage("-s には 1 から 4096 までの大きさを指定してください");
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage("不明なオプション " + a.toStdString());
        } else {
            files << a;
        }
    }
    if (size == 0 || files.size() != 2)
        return usage();
    QString input = files.at(0);
    if (input.startsWith(QLatin1String("file:")))
        input = QUrl(input).toLocalFile();
    const std::optional<QImage> image = ThumbnailProvider::provideThumbnailForFile(input, QSizeF(size, size));
    if (!image)
        return 1;
    const bool saved = image->save(files.at(1), "PNG");
    // The picture is on disk: leave without waiting for the image scaler's
    // worker threads to wind down, which costs a file manager a noticeable pause.
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}
