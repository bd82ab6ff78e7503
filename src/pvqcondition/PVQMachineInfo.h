// What the conditions measure on this machine: the product's version, the
// system's version, the installed memory and the model identifier, each
// replaceable by an override (for diagnosing a condition, and for tests).
#pragma once

#include <QString>

#include <optional>

namespace PVQMachineInfo {
// The product's short version ("CFBundleShortVersionString" of the
// program's resources); none when it has none.
std::optional<QString> applicationVersion();
// "major.minor.patch" of the running system (its VERSION_ID), zeros when unknown.
QString systemVersion();
// Installed memory in megabytes; none when it cannot be read.
std::optional<qint64> memoryMegabytes();
// The machine's model identifier (DMI product name); empty when unknown.
QString model();

void setApplicationVersionOverride(std::optional<QString> version);
void setSystemVersionOverride(std::optional<QString> version);
void setMemoryOverride(std::optional<qint32> megabytes);
void setModelOverride(std::optional<QString> model);
} // namespace PVQMachineInfo
