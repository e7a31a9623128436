/*
 * Draws the tray button's picture and its description, and skips the work when nothing visible has
 * changed. Each refresh condenses the metric list, the style and the figures into a key and
 * compares it with the last one drawn. An empty list gives the brand mark, the ring style a face
 * for the first metric's level, and otherwise there is a column per metric. A change of any user
 * default redraws whatever the key says.
 */
#include "menubar/StatusButton.h"

#include "foundation/Defaults.h"
#include "menubar/StatusButtonArt.h"
#include "monitor/MenuBarSettings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A fraction for the face: within 0 to 1, and 0 when it is not a number.
double bounded(double fraction)
{
    // The test for NaN has to come first: clamp compares, and comparisons with NaN are false, so
    // it would pass through.
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

int firstLevel(const QList<Metric> &metrics, const MetricFigures &figures)
{
    return metrics.isEmpty() ? 0 : metricLevel(bounded(metrics.first().fraction(figures)));
}

} // namespace

StatusButton::StatusButton(Figures figures, qreal scale, QObject *parent)
    : QObject(parent)
    , m_figures(std::move(figures))
    , m_scale(scale)
{
    // Forced, because a setting outside the key can alter the picture or its texts too.
    connect(&Defaults::shared(), &Defaults::changed, this, [this] { refresh(true); });
}

bool StatusButton::usesRingStyle()
{
    return MenuBarSettings::menuBarStyle.get() == QLatin1String("ring");
}

// In ring style only the first metric's level counts: list text X at level 2 gives "Xr2", so
// movement within a level does not redraw. Otherwise "Xt" is followed by every value text, and any
// change in a shown text redraws.
QString StatusButton::renderKey(const QString &listText, bool ring, const MetricFigures &figures)
{
    const QList<Metric> metrics = Metric::parseList(listText);
    if (ring)
        return listText + QLatin1Char('r') + QString::number(firstLevel(metrics, figures));
    QString key = listText + QLatin1Char('t');
    for (Metric metric : metrics)
        key += metric.valueText(figures);
    return key;
}

// A key always holds the style's letter and is never empty, so after this the next refresh draws
// even unforced.
void StatusButton::reset()
{
    m_lastKey.clear();
}

bool StatusButton::refresh(bool force)
{
    const QString text = MenuBarSettings::menuBarMetrics.get();
    const QList<Metric> metrics = Metric::parseList(text);
    const bool ring = usesRingStyle();
    // Fetched once, so that the key and the picture describe the same figures.
    const MetricFigures figures = m_figures();
    const QString key = renderKey(text, ring, figures);
    if (!force && key == m_lastKey)
        return false;
    m_lastKey = key;

    // Stays empty for the brand mark and the readout; only the ring style, whose face shows no
    // numbers, spells out its metrics.
    m_description.clear();
    if (metrics.isEmpty()) {
        m_image = StatusButtonArt::brandMark(m_scale);
    } else if (ring) {
        m_image = StatusButtonArt::face(firstLevel(metrics, figures), m_scale);
        QStringList parts;
        for (Metric metric : metrics)
            parts << metric.title() + QLatin1Char(' ') + metric.valueText(figures);
        m_description = parts.join(QStringLiteral(", "));
    } else {
        QList<StatusButtonArt::Column> columns;
        for (Metric metric : metrics)
            columns << StatusButtonArt::column(metric, figures);
        m_image = StatusButtonArt::readout(columns, m_scale);
    }
    ++m_draws;
    // Emitted last, as the receiver reads the image and the description straight from this object.
    emit changed();
    return true;
}

#include "moc_StatusButton.cpp"
