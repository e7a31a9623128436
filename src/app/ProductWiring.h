#pragma once

#include "app/UrlRouter.h"

#include <QStringList>

class ProductServices;

// How the application entry connects the lifecycle pieces to the rest of the
// product: the router's actions and the outside items of a command line.
namespace ProductWiring {

// The router's actions on the navigation, the window and `services`, which
// must outlive the router.
UrlRouter::Actions routerActions(ProductServices &services);

// The outside requests on a command line: every argument after the program
// that is not an option, URLs as written and file paths as file URLs
// (relative ones against `workingDir`).
QStringList outsideItems(const QStringList &arguments, const QString &workingDir);

} // namespace ProductWiring
