#pragma once

#include "product/UpdateError.h"
#include "product/UpdateManifest.h"

#include <QString>
#include <QVariantMap>
#include <variant>

// What a downloaded archive must become before it may be installed: exactly
// one application bundle of our identifier and the manifest's build.
namespace UpdatePackage {

// Extracts the ZIP archive into "unpacked" in `stage` with libarchive and
// gives the one ".app" entry at its top. Entries that climb out of the folder,
// absolute ones and links that are followed on the way are refused; the
// extraction gives up after `limitMs`.
std::variant<QString, UpdateError> unpack(const QString &archive, const QString &stage, int limitMs = 120000);

// The ".app" entries at the top of `folder`, hidden ones too; `listed` is
// false when the folder cannot be listed.
QStringList applicationsIn(const QString &folder, bool *listed);

// Nothing when `app` has an information dictionary whose identifier is the
// running build's (none matches only none) and whose build is the
// manifest's. The code signature is not looked at here.
std::optional<UpdateError> checkContents(const QString &app, const UpdateManifest &manifest,
                                         const QVariantMap &runningInfo);

UpdateError notValid();

} // namespace UpdatePackage
