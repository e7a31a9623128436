#include "platform/system/SystemLocale.h"

#include <QMutex>
#include <QMutexLocker>
#include <optional>

namespace platform {
namespace {

QMutex overrideMutex;
std::optional<QStringList> overrideLanguages;

// "zh_CN.UTF-8@euro" -> "zh-CN". The "C" and "POSIX" locales ("C.UTF-8"
// included) show programs' untranslated messages, which are English: they
// read as "en". An empty value names nothing.
QString toIdentifier(QString value)
{
    // Read on every choice of a text's language: a plain scan, no pattern to build.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('.') || value.at(i) == QLatin1Char('@')) {
            value.truncate(i);
            break;
        }
    }
    value.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (value == QLatin1String("C") || value == QLatin1String("POSIX"))
        return QStringLiteral("en");
    return value;
}

} // namespace

QStringList preferredLanguages()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (overrideLanguages)
            return *overrideLanguages;
    }
    // LANGUAGE is an ordered list; the others name one locale each, strongest first.
    QStringList result;
    const QString list = qEnvironmentVariable("LANGUAGE");
    for (const QString &item : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString id = toIdentifier(item);
        if (!id.isEmpty())
            result << id;
    }
    if (!result.isEmpty())
        return result;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString id = toIdentifier(qEnvironmentVariable(name));
        if (!id.isEmpty())
            return {id};
    }
    return {};
}

void setPreferredLanguagesOverride(const QStringList &languages)
{
    QMutexLocker lock(&overrideMutex);
    overrideLanguages = languages;
}

void clearPreferredLanguagesOverride()
{
    QMutexLocker lock(&overrideMutex);
    overrideLanguages.reset();
}

} // namespace platform
