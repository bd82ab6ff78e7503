// Both halves of an import reader run on the calling thread.
#include "KTImportReader.h"

#include "KTCMCSVFiles.h"
#include "KTCMContactLimit.h"
#include "KTImportContactMaker.h"

#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <optional>

KTCSVImportResult KTImportReader::importInto(vp::ManagedObjectContext *context, KTImportReader &reader,
                                             const KTImportProgressHandler &progress, const QString &fileName)
{
    KTCSVImportResult result;
    if (!context) {
        result.error = QStringLiteral("読み込み先の住所録がありません。");
        return result;
    }
    // The lambda captures by reference, so the error, the contacts made so far and the cancelled
    // mark are in result however the lambda ends.
    KTCMCSVFiles::refuseOutOfMemory(fileName, &result.error, [&] {
        const auto existing = context->countForFetchRequest(vp::FetchRequest(ContactXMLItem::entityName()));
        const qint64 n0 = existing.ok() ? qint64(*existing) : 0;
        // A new contact's last update is the moment it was made, not each
        // field set after it.
        KTCMModel::StampingSuspender stamping;
        std::optional<KTImportContactMaker> maker;
        Sink sink;
        sink.room = KTCMContactLimit::room(n0);
        sink.existing = n0;
        // The maker exists only from here on, since it needs the total. A reader must therefore
        // call counted before its first record.
        sink.counted = [&](qint64 total) {
            result.contacts.reserve(total);
            maker.emplace(context, n0, total, progress, result);
            reader.begin(context);
        };
        sink.record = [&](RecordPtr &record) {
            ContactXMLItem *c = maker->make();
            // False ends the read, here because no contact could be made, below because the
            // progress handler refused.
            if (!c)
                return false;
            reader.fill(c, *record);
            return maker->made(c);
        };
        const Read read = reader.read(sink);
        result.unterminatedRecord = read.unterminatedRecord;
        if (!read.error.isEmpty()) {
            // Once the maker has stopped, the read ended on request, so an error it brings along
            // is not reported.
            if (!maker || !maker->stopped())
                result.error = read.error;
            return;
        }
        if (!maker)
            return;
        // The last report can still cancel the import, so the cancelled mark is tested after it
        // and end() is then left out.
        maker->finish();
        if (!result.cancelled)
            reader.end(context, n0);
    });
    return result;
}
