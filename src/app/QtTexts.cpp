/*
 * Keeps one translator in step with the language setting, at construction and on each change.
 * m_installed records whether the application holds it, so a repeated apply() changes nothing.
 */
#include "app/QtTexts.h"

#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTexts::QtTexts(QObject *parent)
    : QObject(parent)
{
    apply();
    CoreSettings::language.onChanged(this, [this] { apply(); });
}

QtTexts::~QtTexts()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_chinese);
}

void QtTexts::apply()
{
    const bool chinese = !Lang::isEnglish();
    if (chinese == m_installed)
        return;
    if (!chinese) {
        QCoreApplication::removeTranslator(&m_chinese);
        m_installed = false;
        return;
    }
    // Loaded at the first switch to Chinese; a system without Qt's
    // catalogues keeps Qt's English texts.
    if (m_chinese.isEmpty()
        && !m_chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    // A failed install leaves the flag false, so a later apply() in Chinese tries again.
    m_installed = QCoreApplication::installTranslator(&m_chinese);
}
