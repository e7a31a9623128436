#pragma once

#include <QObject>
#include <QQmlEngine>
#include <functional>

// The brand face: in the Chinese interface a rounded Chinese face when the
// system has both of its cuts, otherwise the system font. Whether the faces
// exist is looked up once per availability cycle, not per text.
class BrandFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Bumped when the availability is reset, so font bindings look again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
    enum class Availability { Unknown, Available, Unavailable };

    static constexpr const char *kRegularFace = "STYuanti-SC-Regular";
    static constexpr const char *kBoldFace = "STYuanti-SC-Bold";

    static BrandFont *shared();
    static BrandFont *create(QQmlEngine *, QJSEngine *);

    // The family to draw brand text of this weight (QFont::Weight values) in;
    // empty means the system font.
    Q_INVOKABLE QString family(int weight);
    // Asks the system to download the faces when they are missing (once at launch).
    void prefetchAppFonts();

    Availability availability() const { return m_availability; }
    int revision() const { return m_revision; }

    // Tests replace the system's font catalogue and reset the cycle.
    void setFaceLookup(std::function<bool(const QString &)> lookup);
    void resetAvailability();

signals:
    void changed();

private:
    explicit BrandFont(QObject *parent = nullptr);
    void lookUp();

    Availability m_availability = Availability::Unknown;
    int m_revision = 0;
    std::function<bool(const QString &)> m_lookup;
};
