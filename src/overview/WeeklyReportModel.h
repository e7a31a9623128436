#pragma once

#include "overview/CareReport.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSize>
#include <QVariantMap>
#include <functional>
#include <optional>

class QQuickItem;
class QQuickPaintedItem;

// The weekly report page's state: the period shown, its care report and the
// card's texts, the digest switch, and the last line of a save or copy. Its
// intents export the card: rendered off screen at three times its size
// (1080 × 1440 for the 360 × 480 card), then saved as a PNG where the user
// chooses, copied, or handed to the sharing services when the system has
// them. Main thread; the page makes one per view.
class WeeklyReportModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY reportChanged)
    Q_PROPERTY(QVariantMap card READ card NOTIFY reportChanged)
    Q_PROPERTY(bool digest READ digest WRITE setDigest NOTIFY digestChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool shareAvailable READ shareAvailable CONSTANT)
    Q_PROPERTY(QString shareHint READ shareHint NOTIFY reportChanged)
public:
    static constexpr int exportScale = 3;

    explicit WeeklyReportModel(QObject *parent = nullptr);

    QString period() const { return CareReport::rawValue(m_report.period); }
    // A new period makes a fresh report ending now.
    void setPeriod(const QString &period);
    const CareReport &report() const { return m_report; }
    // The card's texts: title, dates, hero, heroIsCheck, caption and the four tiles.
    QVariantMap card() const;
    bool digest() const;
    void setDigest(bool on);
    QString notice() const { return m_notice; }
    bool shareAvailable() const;
    QString shareHint() const;

    // The proposed file name of a card saved at `now`: its UTC calendar date.
    static QString proposedFileName(const QDateTime &now);

    // Render `card` (the 360 × 480 report card) and save, copy or share it.
    Q_INVOKABLE void save(QQuickItem *card);
    Q_INVOKABLE void copy(QQuickItem *card);
    Q_INVOKABLE void share(QQuickItem *card);

    // The steps after rendering.
    void saveImage(const QImage &image);
    void copyImage(const QImage &image);
    // Writes `png` to `path` whole or not at all; the system's reason on failure.
    static std::optional<QString> writeFile(const QString &path, const QByteArray &png);

    // Renders `card` at the export scale; `done` gets the image, or nothing
    // when rendering fails.
    static void render(QQuickItem *card, const std::function<void(const QImage &)> &done);
    // Painted items below `card` take a texture `scale` times their size for
    // the grab; `restoreTextures` gives them back their own.
    struct PaintedTexture
    {
        QPointer<QQuickPaintedItem> item;
        QSize size;
    };
    static QList<PaintedTexture> paintAtScale(QQuickItem *card, int scale);
    static void restoreTextures(const QList<PaintedTexture> &saved);

signals:
    void reportChanged();
    void digestChanged();
    void noticeChanged();
    // An image was rendered (tests keep it).
    void rendered(const QImage &image);

private:
    void rebuild(CareReport::Period period);
    void setNotice(const QString &notice);

    CareReport m_report;
    QString m_notice;
};
