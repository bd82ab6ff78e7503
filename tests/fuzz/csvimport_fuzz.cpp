// CSV and tab files as the import panel takes them: the encoding guessed and
// the bytes decoded, the columns assigned from the titles and contents, one
// contact made per record; then the length check the import runs after it.
// A refused file adds no contact; an imported one never more than its records.
#include "FuzzSupport.h"

#include "Classes/Exchange/KTCMAutoAssignCSV.h"
#include "Classes/Exchange/KTCMImportEncoding.h"
#include "Classes/Exchange/KTCSV.h"
#include "Classes/Exchange/KTCSVSplitter.h"
#include "Classes/Exchange/KTConvertedLengthChecker.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Store/ManagedObjectContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    const QByteArray bytes = fuzz::bytes(data, size);
    QString text, message;
    if (!KTCMImportEncoding::decode(bytes, KTCMImportEncoding::guess(bytes), &text, &message))
        return 0;
    for (QChar delimiter : {QChar(u','), QChar(u'\t')}) {
        const KTCSVSplitResult split = KTCSVSplitter::split(text, delimiter);
        if (!split.error.isEmpty())
            continue;
        vp::ManagedObjectContext context(model);
        KTCSV csv;
        csv.setManagedObjectContext(&context);
        csv.setDelimiterStr(QString(delimiter));
        csv.setEnableItemNames(!split.records.isEmpty());
        const KTCSVImportResult r = csv.importFromCSV2(text, KTCMAutoAssignCSV::assign(split.records));
        if (r.contacts.size() > split.records.size())
            fuzz::failed(QStringLiteral("more contacts than records"));
        (void)KTConvertedLengthChecker::checkLength(r.contacts);
    }
    return 0;
}
