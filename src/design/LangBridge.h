#pragma once

#include <QObject>
#include <QQmlEngine>

// The language rule as QML sees it: `Lang.pick(zh, en)` and a property that
// changes when the "language" setting changes, so bindings can follow it.
class LangBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Lang)
    QML_SINGLETON
    Q_PROPERTY(bool english READ english NOTIFY languageChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)
public:
    static LangBridge *shared();
    static LangBridge *create(QQmlEngine *, QJSEngine *);

    bool english() const;
    QString localeName() const; // "en_US" or "zh_CN"
    Q_INVOKABLE QString pick(const QString &zh, const QString &en) const;
    Q_INVOKABLE QString formatBytes(qint64 bytes) const;

signals:
    void languageChanged();

private:
    explicit LangBridge(QObject *parent = nullptr);
};
