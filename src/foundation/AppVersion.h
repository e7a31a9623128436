#pragma once

#include <QString>
#include <QVariantMap>

// The version text shown to users: "2.4.0 (240)", the short version and the
// build number of an information dictionary (this build's by default).
namespace AppVersion {

QString fullText(const QVariantMap &info);
QString fullText();

} // namespace AppVersion
