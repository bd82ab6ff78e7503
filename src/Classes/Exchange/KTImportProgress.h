// How an import tells its caller how far it got: after every batch of new
// contacts and at the end, with the contacts made so far and those the file
// holds. Answering false stops the import; the caller then takes back what
// was made (the window undoes the import's one undo step).
#pragma once

#include <QtGlobal>

#include <functional>

using KTImportProgressHandler = std::function<bool(qint64 done, qint64 total)>;
inline constexpr qint64 KTImportBatchSize = 1000;
