/*
 * Makes the NotchView rules callable from QML by converting types at the border. Shape inputs
 * arrive as a map, the activity leaves as a name, and a missing optional becomes an empty string,
 * with a flag beside it for amounts. Nothing is kept between calls.
 */
#include "notch/NotchViewRules.h"

#include "foundation/Format.h"
#include "notch/NotchState.h"
#include "notch/NotchView.h"

namespace {

// The keys must match the QML side letter for letter. A missing or misspelt one raises no error:
// it reads as false, as an invalid size, or as one of the two defaults below.
NotchView::ShapeInputs inputs(const QVariantMap &in)
{
    NotchView::ShapeInputs out;
    out.expanded = in.value(QStringLiteral("expanded")).toBool();
    out.panelSize = in.value(QStringLiteral("panelSize")).toSizeF();
    out.hasMessage = in.value(QStringLiteral("hasMessage")).toBool();
    // This default and the one for notchSize repeat those of ShapeInputs, which the assignments
    // overwrite, so the two places must change together. A key that is present but holds no number
    // reads as 0, not 110.
    out.peekWing = in.value(QStringLiteral("peekWing"), 110.0).toDouble();
    out.isCleaning = in.value(QStringLiteral("isCleaning")).toBool();
    out.focusOrAgenda = in.value(QStringLiteral("focusOrAgenda")).toBool();
    out.hasNotch = in.value(QStringLiteral("hasNotch")).toBool();
    out.playingMusic = in.value(QStringLiteral("playingMusic")).toBool();
    out.hovering = in.value(QStringLiteral("hovering")).toBool();
    out.notchSize = in.value(QStringLiteral("notchSize"), QSizeF(180, 32)).toSizeF();
    return out;
}

} // namespace

NotchViewRules::NotchViewRules(QObject *parent)
    : QObject(parent)
{
}

QSizeF NotchViewRules::shapeSize(const QVariantMap &in) const
{
    return NotchView::shapeSize(inputs(in));
}

bool NotchViewRules::shapeVisible(const QVariantMap &in) const
{
    return NotchView::shapeVisible(inputs(in));
}

QString NotchViewRules::collapsedActivity(const QVariantMap &in) const
{
    // Indexed by the enum's number, so the names must keep the order of Activity; a new activity
    // without a name here would read past the end.
    static const char *const kNames[] = {"none", "peek", "cleaning", "focus", "media"};
    return QString::fromLatin1(kNames[int(NotchView::collapsedActivity(inputs(in)))]);
}

QVariantList NotchViewRules::pages() const
{
    QVariantList pages;
    for (NotchPage page : NotchPages::allCases) {
        // Titles are plain strings in the language of the moment, so a list already handed out
        // does not follow a later switch.
        pages.append(QVariantMap{{QStringLiteral("name"), NotchPages::name(page)},
                                 {QStringLiteral("title"), NotchPages::title(page)},
                                 {QStringLiteral("symbol"), NotchPages::symbol(page)}});
    }
    return pages;
}

QVariantMap NotchViewRules::splitAmount(const QString &text) const
{
    const auto [label, amount] = NotchView::splitAmount(text);
    // The amount is an empty string when there is none; hasAmount tells the cases apart.
    return {{QStringLiteral("label"), label},
            {QStringLiteral("amount"), amount.value_or(QString())},
            {QStringLiteral("hasAmount"), amount.has_value()}};
}

double NotchViewRules::peekWingWidth(const QString &title, QSizeF notchSize) const
{
    // A QML string cannot be absent, so an empty one counts as no title and gives the 110-point
    // wing.
    return NotchView::peekWingWidth(title.isEmpty() ? std::nullopt : std::optional(title), notchSize);
}

bool NotchViewRules::isSuccess(const QString &symbol) const
{
    return NotchView::isSuccess(symbol);
}

QVariantMap NotchViewRules::cleaningActivity(bool junkCleaning, double progress) const
{
    const NotchView::CleaningActivity activity = NotchView::cleaningActivity(junkCleaning, progress);
    return {{QStringLiteral("phase"), activity.phase},
            {QStringLiteral("arc"), activity.arc},
            {QStringLiteral("progressText"), activity.progressText}};
}

QString NotchViewRules::cleaningStatus(bool junkCleaning, const QString &progressLabel) const
{
    return NotchView::cleaningStatus(junkCleaning, progressLabel);
}

QString NotchViewRules::batterySymbol(double level, bool charging) const
{
    // A negative level means unknown and gives an empty symbol, charging or not. 0 is a real level
    // and gives "battery.0percent" when not charging.
    return NotchView::batterySymbol(level < 0 ? std::nullopt : std::optional(level), charging).value_or(QString());
}

double NotchViewRules::diskArc(double diskUsed) const
{
    return NotchView::diskArc(diskUsed);
}

QString NotchViewRules::diskUsedText(double diskUsed) const
{
    return NotchView::diskUsedText(diskUsed);
}

QVariantMap NotchViewRules::bytesParts(qint64 bytes) const
{
    const auto [number, unit] = formatBytesParts(bytes);
    return {{QStringLiteral("number"), number}, {QStringLiteral("unit"), unit}};
}

double NotchViewRules::barWidth(double available, double fraction) const
{
    return NotchView::barWidth(available, fraction);
}

bool NotchViewRules::glassAllowed(bool frostedGlass, bool classic, bool reduceTransparency) const
{
    // Nothing is watched here: a binding runs again only if it reads these three values from
    // properties that notify.
    return NotchView::glassAllowed(frostedGlass, classic, reduceTransparency);
}

// The peek should draw with these three fonts, since measureWing measures with them; text in a
// wider font could outgrow its wing.
QFont NotchViewRules::labelFont() const
{
    return NotchView::labelFont();
}

QFont NotchViewRules::amountFont() const
{
    return NotchView::amountFont();
}

QFont NotchViewRules::wholeTitleFont() const
{
    return NotchView::wholeTitleFont();
}

#include "moc_NotchViewRules.cpp"
