/*
 * Gives QML the language functions of the foundation layer through one shared object. It holds no
 * language itself: getters ask Lang or CoreSettings each time, and the setting's change signal
 * makes bindings read again.
 */
#include "design/LangBridge.h"

#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"

LangBridge::LangBridge(QObject *parent)
    : QObject(parent)
{
    CoreSettings::language.onChanged(this, [this] { emit languageChanged(); });
}

LangBridge *LangBridge::shared()
{
    static LangBridge *bridge = new LangBridge;
    return bridge;
}

LangBridge *LangBridge::create(QQmlEngine *, QJSEngine *)
{
    LangBridge *bridge = shared();
    // The static pointer outlives any engine, so the QML engine must not delete the object.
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
    return CoreSettings::language.get();
}

void LangBridge::setLanguage(const QString &value)
{
    // The settings store announces the change (languageChanged above).
    CoreSettings::language.set(value);
}

QString LangBridge::pick(const QString &zh, const QString &en) const
{
    return Lang::pick(zh, en);
}

QString LangBridge::counted(qint64 n, const QString &zh, const QString &one, const QString &many) const
{
    // In English, 1 picks `one`, while 0 and 2 pick `many`: "%1 files" becomes "0 files".
    return Lang::pick(zh, n == 1 ? one : many).arg(n);
}

QString LangBridge::formatBytes(qint64 bytes) const
{
    // Without the leading :: the name would find this method and call itself.
    return ::formatBytes(bytes);
}

#include "moc_LangBridge.cpp"
