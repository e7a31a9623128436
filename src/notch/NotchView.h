#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>

// The rules of the notch panel's views that are more than layout: which
// collapsed activity shows, how big the black shape is, how a peek's title
// splits into label and amount and how wide its wings are, and the texts and
// arcs of the cleaning activity, battery and disk ring. The QML views read
// them through `NotchViewRules`; nothing here keeps state.
namespace NotchView {

// The collapsed activities, in their order of priority.
enum class Activity { none, peek, cleaning, focus, media };

// What the shape's size and the collapsed activity depend on.
struct ShapeInputs
{
    bool expanded = false;
    QSizeF panelSize;
    bool hasMessage = false;
    double peekWing = 110; // each side wing of the peek shape
    bool isCleaning = false;
    bool focusOrAgenda = false; // a focus session runs or a meeting is about to start
    bool hasNotch = false;
    bool playingMusic = false;
    bool hovering = false;
    QSizeF notchSize{180, 32};
};

// The activity shown while collapsed (none while expanded).
Activity collapsedActivity(const ShapeInputs &in);
// The size of the black shape, by the first rule that holds.
QSizeF shapeSize(const ShapeInputs &in);
// Whether the shape is drawn at all. Music alone never shows it.
bool shapeVisible(const ShapeInputs &in);

// A trailing byte amount split off a message title: ("Cleaned", "1.2 GB").
// A title that is only an amount gets the label "清理" / "Cleaned"; a title
// without one comes back whole with no amount.
std::pair<QString, std::optional<QString>> splitAmount(const QString &text);

// The fonts the peek draws its texts in; the wing is measured with them.
QFont labelFont();      // the label beside the mascot, 11.5 pt semibold
QFont amountFont();     // the amount on the right wing, 15 pt bold
QFont wholeTitleFont(); // a title without amount on the right wing, 12 pt semibold
// The width of one line of `text` in `font`, rounded up to a whole point.
double textWidth(const QString &text, const QFont &font);

// The width of each wing of the peek shape, capped so the shape stays inside
// the 600-pt panel.
double measureWing(const QString &label, const std::optional<QString> &amount, double notchWidth, double mascotSize);
// The wing for a message title on a notch of `notchSize` (110 with no title).
double peekWingWidth(const std::optional<QString> &title, QSizeF notchSize);

// A message whose symbol holds "checkmark" reports a success.
bool isSuccess(const QString &symbol);

// The cleaning activity: while a quick clean still looks for junk (the junk
// model not cleaning yet) it shows "Finding", a quarter ring and "…".
struct CleaningActivity
{
    QString phase;
    double arc = 0;
    QString progressText;
};
CleaningActivity cleaningActivity(bool junkCleaning, double progress);
// The status line of the capsule shown while expanded.
QString cleaningStatus(bool junkCleaning, const QString &progressLabel);

// The header's battery symbol; none hides the battery.
std::optional<QString> batterySymbol(std::optional<double> level, bool charging);

// The disk ring's arc (at least 1 %) and its "42% used" line (truncated).
double diskArc(double diskUsed);
QString diskUsedText(double diskUsed);
// A metric bar's filled width: a 5-pt sliver even at 0.
double barWidth(double available, double fraction);

// Whether the frosted glass is allowed at all; the panel is opaque black otherwise.
bool glassAllowed(bool frostedGlass, bool classic, bool reduceTransparency);

} // namespace NotchView
