// The environment the tests expect (offscreen, Japanese, Japan time), applied
// at the start of a test program's main for whatever the runner left unset.
#pragma once

#include <QtGlobal>

#include <ctime>

namespace testing_env {

inline void applyDefaults()
{
    const struct {
        const char *name;
        const char *value;
    } defaults[] = {{"QT_QPA_PLATFORM", "offscreen"}, {"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"},
                    {"TZ", "Asia/Tokyo"}};
    for (const auto &d : defaults) {
        if (qEnvironmentVariableIsEmpty(d.name))
            qputenv(d.name, d.value);
    }
    tzset();
}

// For programs whose expected values are written in Japan time (log lines,
// local era boundaries): the process runs in Japan time whatever zone the
// machine is in.
inline void useJapanTime()
{
    qputenv("TZ", "Asia/Tokyo");
    tzset();
}

} // namespace testing_env
