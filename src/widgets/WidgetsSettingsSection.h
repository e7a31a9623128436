#pragma once

#include <QObject>
#include <QQmlEngine>

class DesktopWidgetController;

// The desktop widgets' row of the settings page: how many there are, and
// arranging or removing them all. Follows the controller while the page lives.
class WidgetsSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    explicit WidgetsSettingsSection(QObject *parent = nullptr);
    WidgetsSettingsSection(DesktopWidgetController &controller, QObject *parent = nullptr);

    int count() const;
    // "2 placed" / "已放 2 个", or "Add" / "添加" with no widgets.
    QString label() const;

    // Opens the gallery for a new widget.
    Q_INVOKABLE void addWidget();
    Q_INVOKABLE void arrange();
    Q_INVOKABLE void removeAll();

signals:
    void changed();

private:
    DesktopWidgetController &m_controller;
};
