#pragma once

#include "widgets/DesktopWidgetConfig.h"
#include "widgets/WidgetLiveState.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class DesktopWidgetController;
class QQmlEngine;

// What the gallery window shows and keeps while it is open: the widget being
// edited (none when adding), the chosen size, kind and style, and the kinds
// offered for that size. Nothing changes until `confirm`.
class WidgetGalleryView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the widget gallery")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
    Q_PROPERTY(QString size READ size NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString style READ style NOTIFY changed)
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY changed)
    Q_PROPERTY(QVariantList sizes READ sizes CONSTANT)
    Q_PROPERTY(QVariantList styles READ styles CONSTANT)
    Q_PROPERTY(WidgetLiveState *live READ live CONSTANT)
public:
    WidgetGalleryView(DesktopWidgetController &controller, std::optional<DesktopWidgetConfig> editing, bool simple,
                      QObject *parent = nullptr);

    // The kinds offered for `size`: those the size allows (fewer in simple
    // mode), and an edited widget's own kind at its own size even when it is
    // no longer offered.
    static QList<WidgetKind> kindsOffered(WidgetSize size, bool simple,
                                          const std::optional<DesktopWidgetConfig> &editing);

    bool editing() const { return m_editing.has_value(); }
    QString title() const;
    QString confirmText() const;
    QString size() const { return WidgetSizes::rawValue(m_size); }
    QString kind() const { return WidgetKinds::rawValue(m_kind); }
    QString style() const { return WidgetStyles::rawValue(m_style); }
    QVariantList kinds() const;
    QVariantList sizes() const;
    QVariantList styles() const;
    // What the preview shows.
    WidgetLiveState *live() const { return &WidgetLiveState::shared(); }

    // A new size keeps the kind when the size offers it, else takes the
    // first kind offered.
    Q_INVOKABLE void chooseSize(const QString &size);
    Q_INVOKABLE void chooseKind(const QString &kind);
    Q_INVOKABLE void chooseStyle(const QString &style);
    // Adds the widget, or saves the edited one, then closes.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void close() { emit closeRequested(); }

signals:
    void changed();
    void closeRequested();

private:
    DesktopWidgetController &m_controller;
    std::optional<DesktopWidgetConfig> m_editing;
    bool m_simple = false;
    WidgetSize m_size = WidgetSize::small;
    WidgetKind m_kind = WidgetKind::pemmo;
    WidgetStyle m_style = WidgetStyle::glass;
};

// The one gallery window, opened from the settings page and from a widget's
// menu: opening it again closes the window before.
class WidgetGallery : public QObject
{
    Q_OBJECT
public:
    // The program's gallery, on the shared controller.
    static WidgetGallery &shared();
    explicit WidgetGallery(DesktopWidgetController &controller, QObject *parent = nullptr);
    ~WidgetGallery() override;

    // Opens the gallery for the widget `editing` names, or for a new widget
    // (a null id, or one no widget has).
    void show(const QUuid &editing = QUuid());
    // The window last opened (closed or not); null before the first.
    QQuickWindow *window() const { return m_window; }

private:
    DesktopWidgetController &m_controller;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<WidgetGalleryView> m_view;
};
