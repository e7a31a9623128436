#pragma once

#include "foundation/Feedback.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

// The sections of the settings page being shown, as the page made them from
// what the modules contribute: each place (a tab, or a slot in another
// module's group) lists its views with their models, in order. The page
// publishes them when it is made and withdraws them when it goes. A section's
// model reports what the window should show (a clean-up run from the page)
// through `feedback`, which the application connects once; so does a page
// the page's sections ask to open (a shortcut of the mascot's collection),
// named with the titles the application gives. Main thread only.
class SettingsSections : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Place → [{ view, model }], in order; model is null for a view without state.
    Q_PROPERTY(QVariantMap all READ all NOTIFY sectionsChanged)
    // Page name → title in the current language.
    Q_PROPERTY(QVariantMap pageTitles READ pageTitles NOTIFY pageTitlesChanged)

public:
    struct Made
    {
        QString place;
        QString view;
        QObject *model = nullptr;
    };

    static SettingsSections *shared();
    static SettingsSections *create(QQmlEngine *, QJSEngine *);

    QVariantMap all() const { return m_all; }
    // The views of `place`, in order.
    QStringList views(const QString &place) const;

    // `sections` in their order within each place.
    void publish(const QObject *page, const QList<Made> &sections);
    // Nothing, unless `page` published the sections shown.
    void withdraw(const QObject *page);

    void report(const Feedback &feedback) { emit this->feedback(feedback); }

    QVariantMap pageTitles() const { return m_pageTitles; }
    void setPageTitles(const QVariantMap &titles);
    // Asks the window for the page `name`.
    Q_INVOKABLE void openPage(const QString &name) { emit pageRequested(name); }

signals:
    void sectionsChanged();
    void feedback(const Feedback &feedback);
    void pageTitlesChanged();
    void pageRequested(const QString &name);

private:
    explicit SettingsSections(QObject *parent = nullptr);

    QPointer<const QObject> m_page;
    QVariantMap m_all;
    QVariantMap m_pageTitles;
};
