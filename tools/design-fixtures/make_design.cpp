// make_design OUTPUT [--kind postcard|envelope|labels] [--direction vertical|horizontal]
//             [--layout every-item|address-side] [--size WxH] [--labels N] [--seed S]
// Writes a design file for tests and benchmarks: every stored item kind on
// one card (the default), or a card's address side as a user lays it out.
// --size gives an envelope's size in millimetres, --labels an A4 label sheet.
// Runs without a display.
#include "DesignFixture.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Graphics/Font.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {
const vp::CommandLineUsage kUsage{
    "make_design",
    "OUTPUT [--kind KIND] [--direction DIR] [--layout LAYOUT] [--size WxH] [--labels N] [--seed S]",
    "デザインを OUTPUT に書く: すべての種類の項目を持つもの、または --layout address-side\n"
    "なら、利用者が配置するような、はがき・封筒・ラベル用紙の宛名面。",
    "  --kind KIND       postcard（はがき、既定）、envelope（封筒）、labels（ラベル）\n"
    "  --direction DIR   vertical（縦書き、既定）または horizontal（横書き）\n"
    "  --layout LAYOUT   every-item（既定）または address-side\n"
    "  --size WxH        封筒の幅と高さ（ミリメートル、既定は 120x235）\n"
    "  --labels N        ラベルが N 枚の A4 ラベル用紙\n"
    "  --seed S          生成する内容の種\n"};

// Returns the exit status, so that main() can report a problem and leave in one statement.
int wrongCall(const std::string &problem) { return vp::usageError(kUsage, problem); }

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    // Headless by default: the tool only writes a file.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::initializeFonts();
    // Qt chooses its platform in this constructor, so QT_QPA_PLATFORM has to be set before it. A
    // value the user has already set is kept.
    QGuiApplication app(argc, argv);
    // Taken from the application rather than argv, as Qt has removed its own options by now.
    const QStringList args = app.arguments().mid(1);
    DesignFixtures::Options options;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Empty after the last argument. An option without its value therefore matches none of its
        // branches and ends as an unknown argument, because names with two dashes are not accepted
        // as the output.
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("-h")) {
            std::fputs(vp::usageText(kUsage).c_str(), stdout);
            return 0;
        } else if (a == QLatin1String("--kind") && !next.isEmpty()) {
            options.kind = next == QLatin1String("envelope") ? DesignFixtures::Kind::Envelope
                           : next == QLatin1String("labels") ? DesignFixtures::Kind::Labels
                                                             : DesignFixtures::Kind::Postcard;
            ++i;
        } else if (a == QLatin1String("--direction") && !next.isEmpty()) {
            options.vertical = next != QLatin1String("horizontal");
            ++i;
        } else if (a == QLatin1String("--layout") &&
                   (next == QLatin1String("address-side") || next == QLatin1String("every-item"))) {
            // Other layout names do not reach this branch and are refused as unknown arguments.
            options.layout = next == QLatin1String("address-side") ? DesignFixtures::Layout::AddressSide
                                                                    : DesignFixtures::Layout::EveryItem;
            ++i;
        } else if (a == QLatin1String("--size") && !next.isEmpty()) {
            const QStringList wh = next.split(QLatin1Char('x'));
            bool okW = false, okH = false;
            // value() returns an empty string for a missing part, and its conversion fails. So
            // "120" and "120x" are both refused, while "120x235" gives 120 and 235.
            const double w = wh.value(0).toDouble(&okW), h = wh.value(1).toDouble(&okH);
            if (wh.size() != 2 || !okW || !okH || w < 50 || h < 50 || w > 500 || h > 500) {
                return wrongCall("--size takes WIDTHxHEIGHT in millimetres (50 to 500)");
            }
            // Leaves the kind alone: the size takes effect only together with --kind envelope.
            options.envelopeSize = QSizeF(w, h);
            ++i;
        } else if (a == QLatin1String("--labels") && !next.isEmpty()) {
            // Text that is not a number becomes 0, which is not among the known counts and is
            // refused by the same test.
            options.labelsPerSheet = next.toInt();
            if (!DesignFixtures::labelSheetCounts().contains(options.labelsPerSheet)) {
                // The numbers are written out here, so a sheet added to the table in
                // DesignFixture.cpp has to be added to this message too.
                return wrongCall("--labels takes one of 10, 12, 18, 21, 24, 44");
            }
            // Asking for a label count implies a label design. The arguments are read in order, so
            // a later --kind still replaces it.
            options.kind = DesignFixtures::Kind::Labels;
            ++i;
        } else if (a == QLatin1String("--seed") && !next.isEmpty()) {
            options.seed = next.toUInt();
            ++i;
        } else if (output.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            // Only the first free argument is the output; a second one falls through to the error.
            output = a;
        } else {
            return wrongCall("不明な引数 " + a.toStdString());
        }
    }
    // Checked after the loop, as the output may stand before, between or after the options.
    if (output.isEmpty())
        return wrongCall("no output file");
    KTDEDocument document;
    // The document has just been made, which meets the need of fill() for an empty one.
    DesignFixtures::fill(document, options);
    vp::Error error;
    // A failed write ends with status 1 and the reason on stderr.
    if (!document.store().writeSafelyToURL(output, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error)) {
        std::fprintf(stderr, "make_design: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    return 0;
}
