#pragma once

#include "foundation/Feedback.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <functional>

class QNetworkAccessManager;

// The models a local Ollama server holds in memory, and the request that
// unloads one. Requests go to 127.0.0.1 straight, never through a proxy.
// One instance for the program (`shared()`); its list changes only on the GUI
// thread.
class LocalModels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by MonitorPages")
    // [{ name, size, vram }], in the server's order.
    Q_PROPERTY(QVariantList loaded READ loadedVariant NOTIFY loadedChanged)
public:
    struct Loaded
    {
        QString name;
        qint64 size = 0;
        qint64 vram = 0;
        friend bool operator==(const Loaded &, const Loaded &) = default;
    };

    static LocalModels &shared();
    explicit LocalModels(QObject *parent = nullptr);

    const QList<Loaded> &loaded() const { return m_loaded; }
    QVariantList loadedVariant() const;

    // Reads the list again; `done` runs once it is stored (or dropped).
    void refresh(std::function<void()> done = {});
    // Asks the server to drop the model, reads the list again and tells the
    // outcome from that list.
    Q_INVOKABLE void unload(const QString &name, qint64 size);

    // The models of a listing body; none (not a list) when the body is not a
    // JSON object.
    static std::optional<QList<Loaded>> parse(const QByteArray &body);
    // The server's port; tests point it at a fake server.
    static void setPortForTesting(int port);

signals:
    void loadedChanged();
    void feedback(const Feedback &feedback);

private:
    void store(const QList<Loaded> &loaded);

    QNetworkAccessManager *m_network = nullptr;
    QList<Loaded> m_loaded;
};
