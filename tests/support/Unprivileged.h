#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Runs `fn` in a forked child process that has given up root's rights (user
// and group "nobody"), so permission bits really stop it, and hands back the
// bytes `fn` returned. Run as an ordinary user the child just keeps that user.
// Empty when the child could not drop its rights or did not finish cleanly.
// Anything the child must reach has to be readable by "nobody" (see openUp).
std::optional<QByteArray> runUnprivileged(const std::function<QByteArray()> &fn);

// Makes a temporary folder readable and traversable by everyone (temporary
// folders are created private to their owner); folders made inside it by the
// tests are 0755 already.
void openUp(const QString &folder);
