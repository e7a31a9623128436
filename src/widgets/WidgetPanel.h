#pragma once

#include "widgets/DesktopWidgetConfig.h"
#include "widgets/WidgetDrag.h"
#include "widgets/WidgetLiveState.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class QuickWidgetDesktop;
class DesktopWidgetController;

// What one panel's view shows of its widget, and the drag of the panel by
// hand. Made by the desktop for each panel it opens.
class WidgetPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget desktop")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString size READ size CONSTANT)
    Q_PROPERTY(bool tinted READ tinted CONSTANT)
    Q_PROPERTY(bool fullColor READ fullColor NOTIFY lookChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY lookChanged)
    Q_PROPERTY(WidgetLiveState *live READ live CONSTANT)
    Q_PROPERTY(QStringList actions READ actions CONSTANT)
public:
    WidgetPanel(const DesktopWidgetConfig &config, QuickWidgetDesktop &desktop, QObject *parent = nullptr);

    QString title() const;
    QString kind() const;
    QString size() const;
    bool tinted() const { return m_config.style == WidgetStyle::tinted; }
    bool fullColor() const { return m_fullColor; }
    bool dark() const { return m_dark; }
    void setLook(bool fullColor, bool dark);
    WidgetLiveState *live() const { return &WidgetLiveState::shared(); }
    // The two buttons' actions (raw values).
    QStringList actions() const;

    // The drag gesture: the pointer moved with the button down / went up; a
    // release without a move is a click on the widget.
    Q_INVOKABLE void dragChanged();
    Q_INVOKABLE void dragEnded();
    // The gesture was taken away (a grab elsewhere): never a click.
    Q_INVOKABLE void dragCanceled();

    // The menu's entries.
    Q_INVOKABLE void edit();
    Q_INVOKABLE void addWidget();
    Q_INVOKABLE void chooseButton(int slot, const QString &action);
    Q_INVOKABLE void arrange();
    Q_INVOKABLE void remove();

signals:
    void lookChanged();

private:
    DesktopWidgetConfig m_config;
    QuickWidgetDesktop &m_desktop;
    WidgetDrag m_drag;
    bool m_fullColor = false;
    bool m_dark = false;
};
