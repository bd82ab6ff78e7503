// The logging framework: levels and call-site macros, the set-up, the formatter.
#pragma once

#include "KTLog/KTLogLevel.h"
#include "KTLog/KTLogger.h"
#include "KTLog/LoggerFormatterClassName.h"
