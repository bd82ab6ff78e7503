// The list filters' definition files (the filter list and each filter's item
// preferences) as property lists. Every contact's section asks for them, so a
// file is parsed once and again only when it changes on disk (its time or
// size), rather than once per contact.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QVariant>

// The file's property list, as vp::PropertyList::readFile answers it.
vp::Result<QVariant> KTCMReadFilterDefinitionFile(const QString &path);
