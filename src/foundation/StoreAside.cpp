#include "foundation/StoreAside.h"

#include "foundation/Defaults.h"

#include <QVariant>

void StoreAside::keepIfUnreadable(const QString &key, const QString &asideKey,
                                  const std::function<bool(const QByteArray &)> &readable)
{
    Defaults &d = Defaults::shared();
    const QVariant stored = d.value(key);
    if (!stored.isValid())
        return;
    const std::optional<QByteArray> data = d.dataValue(key);
    if (data && readable(*data))
        return;
    QString aside = asideKey;
    for (int n = 2; d.contains(aside); ++n)
        aside = asideKey + QLatin1Char('.') + QString::number(n);
    d.setValue(aside, stored);
    qWarning("Unreadable store kept under \"%s\"", qPrintable(aside));
}
