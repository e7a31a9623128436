/*
 * Maps each feedback kind to its raw value, mark and display texts. The raw value and mark are the
 * same in both languages, while title and placeholder go through Lang::pick, so a stored record
 * has to be matched by raw value and not by title. In each switch praise breaks out to the return
 * at the end, which also answers for a value outside the enum.
 */
#include "product/FeedbackKind.h"

#include "foundation/Lang.h"

namespace FeedbackKinds {

// FeedbackSheetModel uses the position in this list as its kind number, and fromRaw searches only
// this list, so a new kind has to be added here to be selectable or recognised.
QList<FeedbackKind> all()
{
    return {FeedbackKind::feature, FeedbackKind::suggestion, FeedbackKind::bug, FeedbackKind::praise};
}

QString rawValue(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::feature:
        return QStringLiteral("新功能");
    case FeedbackKind::suggestion:
        return QStringLiteral("建议");
    case FeedbackKind::bug:
        return QStringLiteral("问题");
    case FeedbackKind::praise:
        break;
    }
    return QStringLiteral("夸夸");
}

// The match is exact: "建议" gives suggestion, while "Suggestion" gives nothing.
std::optional<FeedbackKind> fromRaw(const QString &raw)
{
    for (FeedbackKind kind : all())
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

QString mark(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::feature:
        return QStringLiteral("✨");
    case FeedbackKind::suggestion:
        return QStringLiteral("💡");
    case FeedbackKind::bug:
        return QStringLiteral("🐞");
    case FeedbackKind::praise:
        break;
    }
    return QStringLiteral("Pemmo");
}

QString title(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::feature:
        return Lang::pick("想要新功能", "Feature Request");
    case FeedbackKind::suggestion:
        return Lang::pick("建议", "Suggestion");
    case FeedbackKind::bug:
        return Lang::pick("遇到问题", "Problem");
    case FeedbackKind::praise:
        break;
    }
    return Lang::pick("夸夸Pemmo", "Praise Pemmo");
}

QString placeholder(FeedbackKind kind)
{
    switch (kind) {
    case FeedbackKind::feature:
        return Lang::pick("希望Pemmo还能帮你做什么？", "What else would you like Pemmo to do?");
    case FeedbackKind::suggestion:
        return Lang::pick("哪里用着不顺手？怎么改会更好？", "What feels off, and how could it be better?");
    case FeedbackKind::bug:
        return Lang::pick("在哪个页面、做了什么、发生了什么？越具体越好查",
                          "Which page, what you did, what happened — details help");
    case FeedbackKind::praise:
        break;
    }
    return Lang::pick("说说你喜欢的地方 Pemmo", "Tell us what you like Pemmo");
}

QString label(FeedbackKind kind)
{
    return mark(kind) + u' ' + title(kind);
}

} // namespace FeedbackKinds
