#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class Updater;

// What the update sheet shows and does, all read from one updater: the
// offered version and its size, the release notes, the status line of the
// phase and the three buttons. The sheet keeps no state of its own, so
// closing and reopening it shows the same progress. The primary action is
// the model's, not the sheet's: a retry's check goes on after the sheet has
// closed. Main thread.
class UpdateSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool prompt READ prompt WRITE setPrompt NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    // progress, preparing, installing, ready, failed, or kept (the line that
    // says settings are kept).
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(bool installing READ installing NOTIFY changed)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)

public:
    // On the program's updater: QML makes one per engine this way.
    UpdateSheetModel();
    explicit UpdateSheetModel(Updater &updater, QObject *parent = nullptr);
    ~UpdateSheetModel() override;

    bool prompt() const;
    void setPrompt(bool value);
    QString title() const;
    QString subtitle() const;
    // Empty when the manifest has none: the sheet then shows no notes box.
    QString notes() const;
    QString status() const;
    QString statusText() const;
    double progress() const;
    // Checking, downloading, preparing or installing.
    bool working() const;
    bool installing() const;
    QString secondaryTitle() const;
    QString primaryTitle() const;

    // The skip button: forgets the offered build and closes the sheet.
    Q_INVOKABLE void skip();
    // "Later" or "Continue in Background": closes the sheet, the work goes on.
    Q_INVOKABLE void later();
    // Download, restart or retry: after a failure a check the user asked for
    // runs first, then the download or the installation.
    Q_INVOKABLE void primary();

signals:
    void changed();

private:
    void updaterChanged();

    QPointer<Updater> m_updater;
    // A retry's check is running; its end goes on to the install step.
    bool m_retrying = false;
};
