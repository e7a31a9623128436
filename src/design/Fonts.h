#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>

// The text styles QML uses (`Fonts.scaledSystem12`, `Fonts.brand(14, Font.Bold)`).
// Every size is in points, multiplied by the text scale; the properties change
// when the text scale, the language or the brand face's availability does.
class Fonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont scaledSystem10 READ scaledSystem10 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem10_5 READ scaledSystem10_5 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem11 READ scaledSystem11 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem12 READ scaledSystem12 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem13Regular READ scaledSystem13Regular NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem13Bold READ scaledSystem13Bold NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem15 READ scaledSystem15 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem17 READ scaledSystem17 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem22 READ scaledSystem22 NOTIFY changed)
    Q_PROPERTY(QFont scaledSystem26 READ scaledSystem26 NOTIFY changed)
    // Bumped on every change, for bindings that call the functions below.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
    static Fonts *shared();
    static Fonts *create(QQmlEngine *, QJSEngine *);

    // The system font of size × scale; weight in QFont/QML Font weights.
    static QFont systemFont(double size, int weight = QFont::Normal);
    static QFont brandFont(double size, int weight = QFont::Normal);
    // Pixel size used for `size` points (whole pixels).
    static int pixels(double size);

    QFont scaledSystem10() const { return systemFont(10); }
    QFont scaledSystem10_5() const { return systemFont(10.5); }
    QFont scaledSystem11() const { return systemFont(11); }
    QFont scaledSystem12() const { return systemFont(12); }
    QFont scaledSystem13Regular() const { return systemFont(13); }
    QFont scaledSystem13Bold() const { return systemFont(13, QFont::Bold); }
    QFont scaledSystem15() const { return systemFont(15); }
    QFont scaledSystem17() const { return systemFont(17); }
    QFont scaledSystem22() const { return systemFont(22); }
    QFont scaledSystem26() const { return systemFont(26); }
    int revision() const { return m_revision; }

    // Functions take `revision` as a hidden dependency: write
    // `Fonts.system(12)`; it is re-evaluated when `revision` changes because
    // QML reads the property through the call below.
    Q_INVOKABLE QFont system(double size, int weight = QFont::Normal) const { return systemFont(size, weight); }
    Q_INVOKABLE QFont scaledSystem13(int weight) const { return systemFont(13, weight); }
    Q_INVOKABLE QFont digits(double size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont brand(double size, int weight = QFont::Normal) const { return brandFont(size, weight); }
    Q_INVOKABLE int px(double size) const { return pixels(size); }
    // The narrowest width, in whole pixels, at which `text` in `font`,
    // wrapped at word boundaries (between Chinese characters, at spaces and
    // punctuation), takes no more lines than at `maxWidth`: its lines come
    // out about even, with no word or character left alone on the last.
    // `maxWidth` itself when the text fits on one line there, or when it
    // only fits by breaking inside a word.
    Q_INVOKABLE static double evenWidth(const QString &text, const QFont &font, double maxWidth);

signals:
    void changed();

private:
    explicit Fonts(QObject *parent = nullptr);
    int m_revision = 0;
};
