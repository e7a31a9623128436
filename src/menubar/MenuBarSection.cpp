/*
 * Gives each of the three sections its fixed identifier and its title and subtitle in the current
 * language.
 */
#include "menubar/MenuBarSection.h"

#include "foundation/Lang.h"

namespace MenuBarSection {

// These names do not depend on the language, unlike the texts of title() and subtitle().
QString rawValue(Value section)
{
    switch (section) {
    case shown:
        return QStringLiteral("shown");
    case collapsed:
        return QStringLiteral("collapsed");
    case hidden:
        return QStringLiteral("hidden");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new section is left out.
    return {};
}

// The language is picked at the call, so a kept string stays in the old one until it is asked for
// again.
QString title(Value section)
{
    switch (section) {
    case shown:
        return Lang::pick(QString::fromUtf8("一直显示"), QStringLiteral("Always Shown"));
    case collapsed:
        return Lang::pick(QString::fromUtf8("收纳"), QStringLiteral("Tucked Away"));
    case hidden:
        return Lang::pick(QString::fromUtf8("永久隐藏"), QStringLiteral("Always Hidden"));
    }
    return {};
}

QString subtitle(Value section)
{
    switch (section) {
    case shown:
        return Lang::pick(QString::fromUtf8("常驻菜单栏"), QStringLiteral("Stay in the menu bar"));
    case collapsed:
        return Lang::pick(QString::fromUtf8("点Pemmo箭头才出现"), QStringLiteral("Appear when you click the arrow"));
    case hidden:
        return Lang::pick(QString::fromUtf8("平时看不到，⌥ 点箭头才显示"),
                          QString::fromUtf8("Only shown when you ⌥-click the arrow"));
    }
    return {};
}

} // namespace MenuBarSection

#include "moc_MenuBarSection.cpp"
