#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QVariantMap>

// The notch views' rules (`NotchView`) as QML reads them. Holds no state:
// every answer is made from the arguments.
class NotchViewRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NotchViewRules(QObject *parent = nullptr);

    // The shape and the collapsed activity ("none", "peek", "cleaning",
    // "focus", "media") for a map of `NotchView::ShapeInputs`' fields.
    Q_INVOKABLE QSizeF shapeSize(const QVariantMap &in) const;
    Q_INVOKABLE bool shapeVisible(const QVariantMap &in) const;
    Q_INVOKABLE QString collapsedActivity(const QVariantMap &in) const;
    // The tabs in order: {name, title, symbol} of each page.
    Q_INVOKABLE QVariantList pages() const;
    // {label, amount, hasAmount} of a message title.
    Q_INVOKABLE QVariantMap splitAmount(const QString &text) const;
    // The peek's wing for a title ("" with no message).
    Q_INVOKABLE double peekWingWidth(const QString &title, QSizeF notchSize) const;
    Q_INVOKABLE bool isSuccess(const QString &symbol) const;
    // {phase, arc, progressText} of the cleaning activity.
    Q_INVOKABLE QVariantMap cleaningActivity(bool junkCleaning, double progress) const;
    Q_INVOKABLE QString cleaningStatus(bool junkCleaning, const QString &progressLabel) const;
    // "" hides the battery; `level` below 0 means no battery.
    Q_INVOKABLE QString batterySymbol(double level, bool charging) const;
    Q_INVOKABLE double diskArc(double diskUsed) const;
    Q_INVOKABLE QString diskUsedText(double diskUsed) const;
    // {number, unit} of a byte count, as the disk ring shows the free space.
    Q_INVOKABLE QVariantMap bytesParts(qint64 bytes) const;
    Q_INVOKABLE double barWidth(double available, double fraction) const;
    Q_INVOKABLE bool glassAllowed(bool frostedGlass, bool classic, bool reduceTransparency) const;
    // The fonts the peek's texts are drawn and measured in.
    Q_INVOKABLE QFont labelFont() const;
    Q_INVOKABLE QFont amountFont() const;
    Q_INVOKABLE QFont wholeTitleFont() const;
};
