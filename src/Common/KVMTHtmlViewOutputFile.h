// The message window's result file ("kvmthtmlview-out" in the private
// runtime folder): one JSON object whose values are decimal integers as text.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

struct KVMTHtmlViewResult {
    int resultCode = 0; // 0 closed, 1 aborted, 3 no readable result (reader only)
    int buttonCode = 0;
    bool noReviewCheck = false;
};

class KVMTHtmlViewOutputFile {
public:
    KVMTHtmlViewOutputFile() = delete;
    static QString filePath();
    static KVMTHtmlViewResult initKVMTHtmlViewResult() { return {}; }
    static vp::Error saveHtmlViewResultFile(int resultCode, bool noReviewCheck);
    static vp::Error saveHtmlViewResultFile(const KVMTHtmlViewResult &result);
    // A missing, unreadable or unparsable file gives resultCode 3.
    static KVMTHtmlViewResult loadHtmlViewResultFileAndDelete(bool deleting);
    static KVMTHtmlViewResult parseJson(const QString &text);
};
