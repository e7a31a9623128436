/*
 * Sorts arguments by their form alone, in the order given; whether a file exists is not checked.
 */
#include "app/ProductWiring.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace ProductWiring {

QStringList outsideItems(const QStringList &arguments, const QString &workingDir)
{
    // At least two characters must precede the colon, so "C:/a.txt" is read as a path.
    static const QRegularExpression urlLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QStringList items;
    for (const QString &argument : arguments.mid(1)) {
        if (argument.isEmpty() || argument.startsWith(u'-'))
            continue;
        if (urlLike.match(argument).hasMatch())
            items << argument;
        else
            items << QUrl::fromLocalFile(QDir(workingDir).absoluteFilePath(argument)).toString(QUrl::FullyEncoded);
    }
    return items;
}

} // namespace ProductWiring
