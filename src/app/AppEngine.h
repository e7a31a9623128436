#pragma once

#include <QQmlApplicationEngine>

// Sets up a QML engine that sees every Vesk module and watches for QML
// warnings, then loads the root window.
namespace AppEngine {

void configure(QQmlEngine &engine);
bool loadRoot(QQmlApplicationEngine &engine);

} // namespace AppEngine
