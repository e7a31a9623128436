#pragma once

#include <QObject>
#include <QString>

// The three places of the tray's icons, left of Pemmo's arrow: always shown,
// tucked away (listed by the drawer) and always hidden.
namespace MenuBarSection {
Q_NAMESPACE

enum Value { shown, collapsed, hidden };
Q_ENUM_NS(Value)

inline constexpr Value allCases[] = {shown, collapsed, hidden};

QString rawValue(Value section);
// Texts in the current language.
QString title(Value section);
QString subtitle(Value section);

} // namespace MenuBarSection
