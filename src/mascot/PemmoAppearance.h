#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoStage.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>

// The growth stage and the outfit every mascot view draws, shared by all of
// them. Refreshed when the program becomes active and when a view asks; the
// stage holds while a growth waits to be announced. QML sees it as
// `PemmoAppearance`.
class PemmoAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int stage READ stageRaw NOTIFY stageChanged)
    Q_PROPERTY(QString look READ lookRaw NOTIFY lookChanged)
public:
    static PemmoAppearance &shared();
    static PemmoAppearance *create(QQmlEngine *, QJSEngine *);
    // Reads the stored memory and the outfit of the moment; follows the
    // application's activation when `followActivation`. Not constructible
    // without arguments: QML would make an instance of its own with that
    // constructor instead of asking create() for the shared one.
    explicit PemmoAppearance(bool followActivation, QObject *parent = nullptr);

    PemmoStage stage() const { return m_stage; }
    PemmoLook look() const { return m_look; }

    // The big mascot keeps its own stage and look here, so that every view
    // draws the same; a value already held changes nothing.
    void setStage(PemmoStage stage);
    void setLook(PemmoLook look);

    void refresh(const QDateTime &now);
    // The same, now: for views that are shown.
    Q_INVOKABLE void refreshNow();

signals:
    void stageChanged();
    void lookChanged();

private:
    int stageRaw() const { return m_stage.rawValue(); }
    QString lookRaw() const { return m_look.rawValue(); }

    PemmoStage m_stage;
    PemmoLook m_look;
};
