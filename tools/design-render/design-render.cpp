// design-render: prints a design once per addressee of an address book (or
// label sheets for a label design) into one PDF, through the same rendering
// and print run as the design window, without a window.
//
//   design-render DESIGN BOOK OUTPUT.pdf [--group NAME] [--limit N]
//
// The addressees are the contacts of the group (all contacts by default) in
// the group's list order, at most N of them; a smart or search group is
// refused. Exit status 0 on success, 1 for a file that cannot be read or
// written or a group that cannot be listed, 2 for wrong arguments. The output
// is replaced only by a whole PDF.
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RenderTool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const vp::CommandLineUsage kUsage{
    "design-render",
    "DESIGN BOOK OUTPUT.pdf [--group NAME] [--limit N]",
    "住所録の宛先ごとにデザインを一枚ずつ（ラベルのデザインならラベル用紙に）一つの PDF に\n"
    "印刷する。プログラムと同じ印刷の経路を通り、画面なしで動く。",
    "  --group NAME  タグ、フォルダ、システムグループの連絡先だけ\n"
    "                （スマート、検索、重複のグループは受け付けない）\n"
    "  --limit N     宛先は最大 N 件\n",
    "  0  印刷した;  1  ファイルを読めない・書けない;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    RenderTool tool(argc, argv, kUsage);
    QString group;
    qint64 limit = -1;
    const QList<RenderTool::Option> options{
        {QStringLiteral("--group"), [&](const QString &value) {
             group = value;
             return QString();
         }},
        {QStringLiteral("--limit"), [&](const QString &value) {
             bool ok = false;
             limit = value.toLongLong(&ok);
             return !ok || limit < 0 ? QStringLiteral("--limit には 0 以上の数を指定してください（「%1」は数ではありません）").arg(value)
                                     : QString();
         }},
    };
    if (const std::optional<int> stop = tool.parseArguments(options))
        return *stop;
    const QStringList &positional = tool.positional();
    if (positional.size() != 3)
        return tool.usage(QString());
    const QString designPath = positional.at(0), bookPath = positional.at(1), outputPath = positional.at(2);

    const QFileInfo designFile(designPath);
    if (!designFile.exists())
        return tool.failure(QStringLiteral("デザイン「%1」が見つかりません").arg(designPath));
    if (!designFile.isFile())
        return tool.failure(QStringLiteral("デザイン「%1」はファイルではありません").arg(designPath));
    KTDEDocument design;
    vp::Error error;
    if (!design.store().readFromURL(designPath, QStringLiteral("KTDEDocument"), &error))
        return tool.failure(QStringLiteral("デザイン「%1」を開けません: %2").arg(designPath, error.localizedDescription()));

    std::unique_ptr<KTDEBookContactListSource> book = KTDEBookContactListSource::open(bookPath, &error);
    if (!book)
        return tool.failure(error.localizedDescription());
    if (!group.isEmpty()) {
        GroupInfItem *g = book->groupNamed(group);
        if (!g)
            return tool.failure(QStringLiteral("住所録に「%1」という名前のグループはありません").arg(group));
        // A smart or search group's members come from the address-book
        // window's search, which a batch run does not have: printing it would
        // print the design once without an addressee.
        if (!KTDEBookContactListSource::listsMembersOf(*g))
            return tool.failure(QStringLiteral("グループ「%1」はスマートグループ・検索結果・重複のグループで、その連絡先は住所録の"
                                          "ウインドウでしか見つけられません。タグ、フォルダ、またはすべての連絡先を選んでください")
                               .arg(group));
        book->selectGroupID(g->groupID());
    }
    // The sender items print the senders of the user's settings: without
    // any, the cards print without a sender, which the user should know.
    if (design.sender().hasSenderItem() && vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders")).isEmpty())
        std::fprintf(stderr, "design-render: %s\n",
                     QStringLiteral("設定に差出人が登録されていないため、差出人なしで印刷します。").toLocal8Bit().constData());
    QList<ContactXMLItem *> addressees = book->arrangedContacts();
    if (limit >= 0 && addressees.size() > limit)
        addressees = addressees.mid(0, limit);

    // The PDF is drawn into a private folder and replaces the output only
    // once it is whole: rows of the book that a card reads for the first time
    // and finds damaged fail the run, and the output stays as it was.
    vp::FileIO::OutputFile output(outputPath);
    if (!output.open())
        return tool.failure(output.target().isEmpty()
                                ? output.problem()
                                : QStringLiteral("「%1」に印刷できません: %2").arg(outputPath, output.problem()));
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return tool.failure(QStringLiteral("印刷のための一時フォルダを作れません: %1").arg(scratch.errorString()));
    // Named as the output, whose name the PDF keeps as its title.
    const QString drawn = scratch.filePath(QFileInfo(outputPath).fileName());
    int pages = 0;
    if (!KTDEPrintSetup::printToPdf(design, addressees, drawn, &error, &pages))
        return tool.failure(QStringLiteral("「%1」に印刷できません: %2").arg(outputPath, error.localizedDescription()));
    if (!book->deferredRowsAreWhole(&error))
        return tool.failure(QStringLiteral("住所録「%1」を読めません: %2").arg(bookPath, error.localizedDescription()));
    if (!output.writeFrom(drawn) || !output.commit())
        return tool.failure(QStringLiteral("「%1」に印刷できません: %2").arg(outputPath, output.problem()));
    QTextStream(stdout) << QStringLiteral("%1 ページ（宛先 %2 件）を %3 に書き出しました\n")
                               .arg(pages)
                               .arg(addressees.size())
                               .arg(outputPath);
    return 0;
}
