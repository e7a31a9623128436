#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class WindowSnap;

// The window snap page's state over the program's window snapping: the
// switch, the trigger, the trust, and the demo pad's sector. The pad never
// moves a window.
class WindowSnapPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WindowSnap *snap READ snap CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // { value, label } per trigger, in their order.
    Q_PROPERTY(QVariantList triggers READ triggers NOTIFY triggersChanged)
    // The current trigger's title.
    Q_PROPERTY(QString triggerTitle READ triggerTitle NOTIFY triggersChanged)
    // Whether the settings that grant trust can be opened on this desktop.
    Q_PROPERTY(bool canGrant READ canGrant CONSTANT)
    // The demo pad's sector, a SnapAction raw value.
    Q_PROPERTY(int demo READ demo NOTIFY demoChanged)
public:
    static constexpr double kPadSize = 170;
    static constexpr double kPadCentreRadius = 34;

    // The page of the program's window snapping.
    explicit WindowSnapPage(QObject *parent = nullptr);
    explicit WindowSnapPage(WindowSnap &snap, QObject *parent = nullptr);

    WindowSnap *snap() const { return &m_snap; }
    bool enabled() const { return m_enabled; }
    // Stores "windowSnapEnabled", then starts or stops snapping.
    void setEnabled(bool enabled);
    QVariantList triggers() const;
    QString triggerTitle() const;
    bool canGrant() const;
    int demo() const { return m_demo; }

    // The pointer at `x`, `y` on the pad (origin top-left): the centre
    // within 34 points shows maximize, else the direction.
    Q_INVOKABLE void hover(double x, double y);
    // The pointer left the pad: the right half again.
    Q_INVOKABLE void leave();

signals:
    void enabledChanged();
    void triggersChanged();
    void demoChanged();

private:
    void setDemo(int demo);

    WindowSnap &m_snap;
    bool m_enabled = false;
    int m_demo = 0;
};
