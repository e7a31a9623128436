#include "design/LangBridge.h"

#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

LangBridge::LangBridge(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String("language"))
            emit languageChanged();
    });
}

LangBridge *LangBridge::shared()
{
    static LangBridge *bridge = new LangBridge;
    return bridge;
}

LangBridge *LangBridge::create(QQmlEngine *, QJSEngine *)
{
    LangBridge *bridge = shared();
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
    return bridge;
}

bool LangBridge::english() const
{
    return Lang::isEnglish();
}

QString LangBridge::localeName() const
{
    return Lang::isEnglish() ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
}

QString LangBridge::language() const
{
    return Defaults::shared().stringOr(QStringLiteral("language"), QStringLiteral("system"));
}

void LangBridge::setLanguage(const QString &value)
{
    // The settings store announces the change (languageChanged above).
    Defaults::shared().setValue(QStringLiteral("language"), value);
}

QString LangBridge::pick(const QString &zh, const QString &en) const
{
    return Lang::pick(zh, en);
}

QString LangBridge::formatBytes(qint64 bytes) const
{
    return ::formatBytes(bytes);
}
