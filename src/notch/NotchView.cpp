/*
 * Computes the sizes, texts and arcs of the panel's views from the arguments, the current language
 * and the application font. collapsedActivity and shapeSize test the same conditions in the same
 * order, so the activity shown fits the shape around it; reordering one means reordering the
 * other. A peek's title runs through splitAmount, and measureWing then sizes the wings from the
 * parts.
 */
#include "notch/NotchView.h"

#include "foundation/Lang.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace NotchView {

namespace {

constexpr double kPanelWidth = 600;
// The narrowest wing before the cap, also used without a title. The peekWing default in
// ShapeInputs repeats the number.
constexpr double kMinWing = 110;

// A fraction as a whole percent, truncated. The small allowance keeps a
// fraction such as 0.57, stored as 0.5699…, at 57 rather than 56.
int truncatedPercent(double fraction)
{
    // Clamped before the cast, so the result stays within 0 to 100; 0.999 still gives 99.
    return int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100 + 1e-9));
}

QFont systemFont(double points, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

Activity collapsedActivity(const ShapeInputs &in)
{
    if (in.expanded)
        return Activity::none;
    if (in.hasMessage)
        return Activity::peek;
    if (in.isCleaning)
        return Activity::cleaning;
    if (in.focusOrAgenda)
        return Activity::focus;
    if (in.hasNotch && in.playingMusic)
        return Activity::media;
    return Activity::none;
}

QSizeF shapeSize(const ShapeInputs &in)
{
    const double nw = in.notchSize.width();
    const double nh = in.notchSize.height();
    if (in.expanded)
        return in.panelSize;
    // Both wings are equally wide, so the housing stays in the middle: 180 by 32 with wings of 110
    // gives 400 by 38.
    if (in.hasMessage)
        return {nw + 2 * in.peekWing, nh + 6};
    if (in.isCleaning)
        return {nw + 208, nh + 4};
    if (in.focusOrAgenda)
        return {nw + 132, nh};
    // Each side gains the housing's height plus 12: 180 by 32 becomes 268 by 32.
    if (in.hasNotch && in.playingMusic)
        return {nw + 2 * (nh + 12), nh};
    // Tested last, so hovering does not resize a shape that already shows an activity.
    if (in.hovering)
        return {nw + 18, nh + 5};
    return {nw, nh};
}

bool shapeVisible(const ShapeInputs &in)
{
    // Without a housing, hovering alone does not bring up the shape either.
    return in.hasNotch || in.expanded || in.hasMessage || in.isCleaning || in.focusOrAgenda;
}

std::pair<QString, std::optional<QString>> splitAmount(const QString &text)
{
    // Anchored at the end, so an amount in mid-title is left alone, and built once for all calls.
    // A leading 约 belongs to the amount: "清理 约 3 MB" splits into "清理" and "约 3 MB".
    static const QRegularExpression amount(
        QStringLiteral("\\s*((?:约\\s*)?\\d[\\d.,]*\\s?(?:bytes|字节|[KMGTP]B|B))\\s*$"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return {text, std::nullopt};
    QString label = text.left(match.capturedStart()).trimmed();
    if (label.isEmpty())
        label = Lang::pick("清理", "Cleaned");
    return {label, match.captured(0).trimmed()};
}

QFont labelFont()
{
    return systemFont(11.5, QFont::DemiBold);
}

QFont amountFont()
{
    return systemFont(15, QFont::Bold);
}

QFont wholeTitleFont()
{
    return systemFont(12, QFont::DemiBold);
}

double textWidth(const QString &text, const QFont &font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

double measureWing(const QString &label, const std::optional<QString> &amount, double notchWidth, double mascotSize)
{
    double left = mascotSize;
    double right = 0;
    if (amount) {
        left = mascotSize + 6 + textWidth(label, labelFont());
        right = textWidth(*amount, amountFont());
    } else {
        right = textWidth(label, wholeTitleFont());
    }
    // The wider side sets both wings, each side with its own margin added.
    const double wing = std::max({kMinWing, left + 14, right + 24});
    // The cap comes last and beats the minimum. A 180-point notch allows (600 - 180) / 2 - 2 = 208
    // per wing, 596 in all; a 400-point one allows only 98.
    return std::min(wing, (kPanelWidth - notchWidth) * 0.5 - 2);
}

double peekWingWidth(const std::optional<QString> &title, QSizeF notchSize)
{
    if (!title)
        return kMinWing;
    const auto [label, amount] = splitAmount(*title);
    // The mascot counts as 4 points taller than the housing: 36 on a 32-point notch.
    return measureWing(label, amount, notchSize.width(), notchSize.height() + 4);
}

bool isSuccess(const QString &symbol)
{
    return symbol.contains(QLatin1String("checkmark"));
}

CleaningActivity cleaningActivity(bool junkCleaning, double progress)
{
    if (!junkCleaning)
        return {Lang::pick("找垃圾", "Finding"), 0.25, QStringLiteral("…")};
    const double p = std::clamp(progress, 0.0, 1.0);
    // Only the arc has a floor, so the ring shows from the start: progress 0 gives an arc of 0.03
    // but the text "0%".
    return {Lang::pick("清理中", "Cleaning"), std::max(p, 0.03),
            QString::number(truncatedPercent(p)) + QLatin1Char('%')};
}

QString cleaningStatus(bool junkCleaning, const QString &progressLabel)
{
    if (!junkCleaning)
        return Lang::pick("Pemmo在找可以清的垃圾…", "Looking for junk…");
    return Lang::pick("Pemmo在清理：", "Cleaning: ") + progressLabel;
}

std::optional<QString> batterySymbol(std::optional<double> level, bool charging)
{
    if (!level)
        return std::nullopt;
    // Comes after the level check, so a battery of unknown level stays hidden even while charging.
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    struct Step
    {
        double below;
        const char *symbol;
    };
    // Levels are in percent, in rising order, and each bound is exclusive: 14.9 gives the empty
    // symbol, 15 the next one, and 90 falls through to the full one.
    static constexpr Step kSteps[] = {
        {15, "battery.0percent"}, {40, "battery.25percent"}, {65, "battery.50percent"}, {90, "battery.75percent"}};
    for (const Step &step : kSteps) {
        if (*level < step.below)
            return QString::fromLatin1(step.symbol);
    }
    return QStringLiteral("battery.100percent");
}

double diskArc(double diskUsed)
{
    return std::max(std::clamp(diskUsed, 0.0, 1.0), 0.01);
}

QString diskUsedText(double diskUsed)
{
    const QString percent = QString::number(truncatedPercent(diskUsed));
    return Lang::pick(QStringLiteral("已用 ") + percent + QLatin1Char('%'), percent + QStringLiteral("% used"));
}

double barWidth(double available, double fraction)
{
    // Of 200 points, a fraction of 0.01 would fill 2 and is raised to 5.
    return std::max(available * std::clamp(fraction, 0.0, 1.0), 5.0);
}

bool glassAllowed(bool frostedGlass, bool classic, bool reduceTransparency)
{
    return frostedGlass && !classic && !reduceTransparency;
}

} // namespace NotchView
