#pragma once

#include <QString>
#include <QVariantMap>

// The application's own version texts, from the information dictionary the
// build writes (CMake: VESK_SHORT_VERSION, VESK_APP_BUILD). About, the
// settings and the usage events all read them here.
namespace Bundle {

// The information dictionary of this build: "CFBundleShortVersionString" and
// "CFBundleVersion", each left out when the build did not set it.
QVariantMap info();

// The string under "CFBundleShortVersionString"; "dev" when absent or not a string.
QString shortVersion(const QVariantMap &info);
QString shortVersion();
// The string under "CFBundleVersion"; "0" when absent or not a string.
QString buildNumber(const QVariantMap &info);
QString buildNumber();

// The product web site's base address (CMake: VESK_WEBSITE); pages are
// addressed by appending a path to it.
QString websiteAddress();

} // namespace Bundle
