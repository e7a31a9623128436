#pragma once

#include <QObject>
#include <QQmlEngine>

// The language rule as QML sees it: `Lang.pick(zh, en)` and properties that
// change when the "language" setting changes, so bindings can follow it. The
// setting itself is "system", "zh" or "en".
class LangBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Lang)
    QML_SINGLETON
    Q_PROPERTY(bool english READ english NOTIFY languageChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    static LangBridge *shared();
    static LangBridge *create(QQmlEngine *, QJSEngine *);

    bool english() const;
    QString localeName() const; // "en_US" or "zh_CN"
    QString language() const;
    void setLanguage(const QString &value);
    Q_INVOKABLE QString pick(const QString &zh, const QString &en) const;
    // `Lang.counted(n, zh, one, many)`: the text with its count (%1), the
    // English singular for exactly one.
    Q_INVOKABLE QString counted(qint64 n, const QString &zh, const QString &one, const QString &many) const;
    Q_INVOKABLE QString formatBytes(qint64 bytes) const;

signals:
    void languageChanged();

private:
    explicit LangBridge(QObject *parent = nullptr);
};
