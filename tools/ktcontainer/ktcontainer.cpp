// ktcontainer -encrypt|-decrypt password infile outfile
// ktcontainer -pack password outfile infile…
// ktcontainer -unpack password infile outdir
// The password argument is "-" (VP_CONTAINER_PASSWORD, else a prompt on the
// terminal, else standard input) or fd:N; the password itself is refused.
#include "Classes/Network/KTArchive.h"
#include "Classes/Network/KTCryptor.h"
#include "Platform/CommandLine/CommandLine.h"

#include <QCoreApplication>

#include <string_view>

namespace {

const vp::CommandLineUsage kUsage{
    "ktcontainer",
    "-encrypt|-decrypt PASSWORD INFILE OUTFILE\n"
    "-pack PASSWORD OUTFILE INFILE...\n"
    "-unpack PASSWORD INFILE OUTDIR",
    "ファイルを一つ暗号化または復号する。または、ファイルを暗号化したコンテナにまとめ、\n"
    "コンテナを展開する。PASSWORD は \"-\"（変数 VP_CONTAINER_PASSWORD、なければ端末での\n"
    "入力、なければ標準入力）または fd:N（開いているファイル記述子 N から読む）。コマンド行に\n"
    "直接書いたパスワードは受け付けない。",
    {},
    "  0  完了;  1  ファイルを読めない・書けない・復号できない;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool single = mode == "-encrypt" || mode == "-decrypt";
    if (!single && mode != "-pack" && mode != "-unpack")
        return vp::usageError(kUsage, mode.empty() ? std::string() : "不明なモード " + std::string(mode));
    if ((mode == "-pack" && argc < 5) || (mode != "-pack" && argc != 5))
        return vp::usageError(kUsage, std::string(mode) + " の引数の数が違います");
    QCoreApplication app(argc, argv);
    return single ? KTCryptor::runCrypterWithArgc(argc, argv) : KTArchive::runArchiverWithArgc(argc, argv);
}
