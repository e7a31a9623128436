#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Reads property lists, XML or binary, into Qt values: dictionaries become
// QVariantMap, arrays QVariantList, strings QString, integers qint64, reals
// double, booleans bool, dates QDateTime (UTC) and data QByteArray.
namespace PropertyList {

// Invalid QVariant when the bytes are not a property list.
QVariant fromData(const QByteArray &data);
// Invalid QVariant when the file cannot be read or is not a property list.
QVariant readFile(const QString &path);

} // namespace PropertyList
