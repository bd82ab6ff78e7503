// make_design OUTPUT [--kind postcard|envelope|labels] [--direction vertical|horizontal] [--seed S]
// Writes a design file with every stored item kind, for tests and benchmarks.
#include "DesignFixture.h"

#include "Classes/DesignEditor/KTDEDocument.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    DesignFixtures::Options options;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--kind") && !next.isEmpty()) {
            options.kind = next == QLatin1String("envelope") ? DesignFixtures::Kind::Envelope
                           : next == QLatin1String("labels") ? DesignFixtures::Kind::Labels
                                                             : DesignFixtures::Kind::Postcard;
            ++i;
        } else if (a == QLatin1String("--direction") && !next.isEmpty()) {
            options.vertical = next != QLatin1String("horizontal");
            ++i;
        } else if (a == QLatin1String("--seed") && !next.isEmpty()) {
            options.seed = next.toUInt();
            ++i;
        } else if (output.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            output = a;
        } else {
            std::fprintf(stderr, "make_design: unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (output.isEmpty()) {
        std::fprintf(stderr,
                     "usage: make_design OUTPUT [--kind postcard|envelope|labels] "
                     "[--direction vertical|horizontal] [--seed S]\n");
        return 2;
    }
    KTDEDocument document;
    DesignFixtures::fill(document, options);
    vp::Error error;
    if (!document.writeSafelyToURL(output, QStringLiteral("KTDEDocument"), KTDESaveOperation::SaveAs, &error)) {
        std::fprintf(stderr, "make_design: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    return 0;
}
