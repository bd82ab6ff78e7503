// Looking up running processes by their short command name (the first 16 bytes,
// as the kernel keeps it).
#pragma once

#include <QString>

#include <cstdint>
#include <sys/types.h>

// Status codes of KTProcessIdsForName.
enum KTProcessLookupStatus : int {
    KTProcessLookupFound = 0,
    KTProcessLookupNone = -1,
    KTProcessLookupBadArgument = -2,
    KTProcessLookupTableUnreadable = -3,
    KTProcessLookupOutOfMemory = -4,
    KTProcessLookupTooMany = -5,
};

// Fills pids with the identifiers of every running process whose command name
// matches name in its first 16 bytes; capacity is the room in pids. Zeroes pids
// and the outputs first. Answers a KTProcessLookupStatus; errorNumber (optional)
// gets the system error number when the process table cannot be read.
int KTProcessIdsForName(const char *name, pid_t *pids, uint32_t capacity, uint32_t *count,
                        int *errorNumber = nullptr);

// The identifier of the one process of that name, or -1.
pid_t KTProcessIdForName(const char *name);
