#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The stores of the program keep a stored value they cannot read instead of
// replacing it: before a write, a value under `key` that is not data or that
// `readable` rejects is copied to `asideKey`, or to the first free of
// `asideKey` + ".2", ".3", ... when that is taken.
namespace StoreAside {

void keepIfUnreadable(const QString &key, const QString &asideKey,
                      const std::function<bool(const QByteArray &)> &readable);

} // namespace StoreAside
