#pragma once

#include <QObject>
#include <QQmlEngine>

class LidDepth;
class LidDepthSettings;
class LidDepthStatus;

// The lid depth page's state over the program's controller: whether there is
// a sensor, the screen-picture permission, and the sliders' values where they
// differ from the stored ones (percentages, the perspective). The page
// watches the controller while it is shown.
class LidDepthPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LidDepthSettings *settings READ settings CONSTANT)
    Q_PROPERTY(LidDepthStatus *status READ status CONSTANT)
    Q_PROPERTY(bool hasSensor READ hasSensor NOTIFY hasSensorChanged)
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    // The Preview button: on, allowed and not showing.
    Q_PROPERTY(bool canPreview READ canPreview NOTIFY canPreviewChanged)
    // 0 … 100 over the viewing distance 6 … 1.
    Q_PROPERTY(double perspective READ perspective WRITE setPerspective NOTIFY tuningChanged)
    // Percentages of blurEvenness, maxDim and dimReach.
    Q_PROPERTY(double blurSpread READ blurSpread WRITE setBlurSpread NOTIFY tuningChanged)
    Q_PROPERTY(double dimming READ dimming WRITE setDimming NOTIFY tuningChanged)
    Q_PROPERTY(double dimmingSpread READ dimmingSpread WRITE setDimmingSpread NOTIFY tuningChanged)
public:
    explicit LidDepthPage(QObject *parent = nullptr);
    explicit LidDepthPage(LidDepth &lid, QObject *parent = nullptr);

    LidDepthSettings *settings() const;
    LidDepthStatus *status() const;
    bool hasSensor() const;
    bool hasPermission() const { return m_hasPermission; }
    bool canPreview() const;

    double perspective() const;
    void setPerspective(double value);
    double blurSpread() const;
    void setBlurSpread(double value);
    double dimming() const;
    void setDimming(double value);
    double dimmingSpread() const;
    void setDimmingSpread(double value);

    // The page shown and gone.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // Reads the permission again (the page shown, the program active again).
    Q_INVOKABLE void refreshPermission();
    Q_INVOKABLE void preview();
    Q_INVOKABLE void grant();
    Q_INVOKABLE void reset();

signals:
    void hasSensorChanged();
    void hasPermissionChanged();
    void canPreviewChanged();
    void tuningChanged();

private:
    LidDepth &m_lid;
    bool m_hasPermission = false;
    bool m_watching = false;
};
