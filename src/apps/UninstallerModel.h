#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// How the uninstaller asks whether an application runs and asks it to quit.
struct UninstallAppControl
{
    std::function<bool(const QUrl &)> isRunning;
    std::function<bool(const QUrl &)> quit;
};

// The state behind the uninstaller page. So far: where the page is, the mode
// and the error line; the list, the review and the removal come with the
// application-management work.
class UninstallerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
public:
    enum class Phase { idle, scanning, review, removing, done };
    Q_ENUM(Phase)
    enum class Mode { uninstall, reset };
    Q_ENUM(Mode)

    explicit UninstallerModel(UninstallAppControl control, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    void setPhase(Phase value);
    Mode mode() const { return m_mode; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(const std::optional<QString> &value);
    QString errorText() const { return m_error.value_or(QString()); }

    const UninstallAppControl &appControl() const { return m_appControl; }

signals:
    void phaseChanged();
    void modeChanged();
    void errorChanged();

protected:
    void setMode(Mode value);

private:
    UninstallAppControl m_appControl;
    Phase m_phase = Phase::idle;
    Mode m_mode = Mode::uninstall;
    std::optional<QString> m_error;
};
