#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

// The won't-open fixer: tells why a dropped application or archive will not
// open and, once the user confirms, fixes that one item: an application's
// download quarantine mark is removed from it alone; a zip archive whose
// names were written in GBK is extracted with the right names into a new
// folder beside it. Nothing is ever changed without the confirmation, and
// no request from outside (a URL) can confirm. Main thread; files are
// read on a worker.
class OpenFixerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the won't-open fixer's model")
    // "idle", "looking", "app", "zip", "notice" or "done".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString itemName READ itemName NOTIFY changed)
    Q_PROPERTY(QString itemPath READ itemPath NOTIFY changed)
    // Each {text, level ("info", "warning")}.
    Q_PROPERTY(QVariantList reasons READ reasons NOTIFY changed)
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    Q_PROPERTY(bool canFix READ canFix NOTIFY changed)
    Q_PROPERTY(QString fixTitle READ fixTitle NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
public:
    enum class Fix { none, quarantine, gbkZip };

    explicit OpenFixerModel(QObject *parent = nullptr);

    QString phase() const { return m_phase; }
    QString itemName() const;
    QString itemPath() const { return m_path; }
    QVariantList reasons() const;
    QStringList names() const { return m_names; }
    bool canFix() const { return m_fix != Fix::none; }
    QString fixTitle() const;
    QString message() const { return m_message; }
    bool working() const { return m_working; }

    // The first dropped item is looked at; false (and nothing happens) when
    // nothing was dropped.
    Q_INVOKABLE bool loadDroppedURL(const QList<QUrl> &urls);
    // Looks at the item at `path`.
    void inspect(const QString &path);
    // The user confirmed the fix offered for the item shown.
    Q_INVOKABLE void confirmFix();
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    struct Look;
    void show(const Look &look);

    QString m_phase = QStringLiteral("idle");
    QString m_path;
    QList<std::pair<QString, QString>> m_reasons; // text, level
    QStringList m_names;
    Fix m_fix = Fix::none;
    QString m_message;
    bool m_working = false;
    quint64 m_generation = 0;
};
