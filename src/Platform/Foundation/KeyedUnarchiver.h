// The unarchiver is declared beside the archiver; this header is here so
// callers can include the name they use.
#pragma once

#include "Platform/Foundation/KeyedArchiver.h"
