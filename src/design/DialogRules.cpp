/*
 * Splits a message into bullet texts and bounds a list's height, both without stored state.
 */
#include "design/DialogRules.h"

#include <algorithm>

DialogRules *DialogRules::shared()
{
    static DialogRules *rules = new DialogRules;
    return rules;
}

DialogRules *DialogRules::create(QQmlEngine *, QJSEngine *)
{
    DialogRules *rules = shared();
    QJSEngine::setObjectOwnership(rules, QJSEngine::CppOwnership);
    return rules;
}

QStringList DialogRules::bulletLines(const QString &text)
{
    static const QString bullet = QStringLiteral("\u00B7 ");
    const QStringList pieces = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return {};
    QStringList lines;
    for (const QString &piece : pieces) {
        // One line without the bullet rejects the whole text: "· a" and "· b" give "a" and "b",
        // but "· a" and "b" give nothing.
        if (!piece.startsWith(bullet))
            return {};
        lines << piece.mid(2);
    }
    return lines;
}

double DialogRules::listHeight(double contentHeight, double maxHeight)
{
    // The outer min lets maxHeight win even below 44: a limit of 30 gives 30.
    return std::min(maxHeight, std::max(44.0, contentHeight));
}

#include "moc_DialogRules.cpp"
