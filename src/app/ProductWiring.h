#pragma once

#include <QStringList>

// How the application entry reads the outside items of a command line.
namespace ProductWiring {

// The outside requests on a command line: every argument after the program
// that is not an option, URLs as written and file paths as file URLs
// (relative ones against `workingDir`).
QStringList outsideItems(const QStringList &arguments, const QString &workingDir);

} // namespace ProductWiring
