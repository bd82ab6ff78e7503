// Both stores' open: the input as an SQLite file and as a binary store file,
// read into a context of a test model with every kind of attribute and
// relationship. Built twice (VP_FUZZ_STORE_TYPE selects the store).
#include "FuzzSupport.h"

#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"
#include "Platform/Store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::shared_ptr<const vp::ObjectModel> model = [] {
        auto m = vp::ObjectModel::fromFile(QStringLiteral(VP_FUZZ_MODEL));
        if (!m.ok())
            fuzz::failed(QStringLiteral("the fuzz model does not load"));
        return *m;
    }();
    const QString path = fuzz::scratchFile(data, size, VP_FUZZ_STORE_TYPE == 0 ? ".sqlite" : ".store");
    (void)vp::PersistentStore::metadataForStoreAtPath(path);
    vp::ManagedObjectContext ctx(model);
    vp::StoreOptions options;
    options.readOnly = true;
    if (ctx.addStore(VP_FUZZ_STORE_TYPE == 0 ? vp::StoreType::SQLite : vp::StoreType::Binary, path, options)) {
        for (const auto &e : model->entities())
            if (!e->isAbstract())
                (void)ctx.fetch(e->name());
    }
    return 0;
}
