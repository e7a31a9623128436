#pragma once

#include "photos/ImageFeaturePrinter.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <limits>

// A feature printer for tests: a photo's print is its file name's base
// ("a" for "a.jpg"), two photos lie `far` apart unless the table says
// otherwise, and pixel sizes come from a table too (none when absent).
class FakePrinter : public ImageFeaturePrinter
{
public:
    static constexpr float far = 1.0f;

    // distance(a, b) == distance(b, a) == d.
    void setDistance(const QString &a, const QString &b, float d) { m_distances.insert(key(a, b), d); }
    void setPixels(const QString &name, QSize size) { m_pixels.insert(name, size); }
    // Photos whose print fails.
    void setUnreadable(const QString &name) { m_unreadable.insert(name); }

    // Every pair the search compared, as "a|b" with a < b.
    QSet<QString> compared() const
    {
        QMutexLocker lock(&m_mutex);
        return m_compared;
    }
    QStringList printed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_printed;
    }

    std::optional<Print> print(const QString &path) const override
    {
        const QString name = QFileInfo(path).completeBaseName();
        {
            QMutexLocker lock(&m_mutex);
            m_printed << name;
        }
        if (m_unreadable.contains(name))
            return std::nullopt;
        m_names.insertName(name);
        return Print{float(m_names.indexOf(name))};
    }
    std::optional<float> distance(const Print &a, const Print &b) const override
    {
        const QString first = m_names.nameAt(int(a.at(0)));
        const QString second = m_names.nameAt(int(b.at(0)));
        {
            QMutexLocker lock(&m_mutex);
            m_compared.insert(key(first, second));
        }
        return m_distances.value(key(first, second), far);
    }
    std::optional<QSize> pixelSize(const QString &path) const override
    {
        const QString name = QFileInfo(path).completeBaseName();
        if (!m_pixels.contains(name))
            return std::nullopt;
        return m_pixels.value(name);
    }

private:
    static QString key(const QString &a, const QString &b) { return a < b ? a + u'|' + b : b + u'|' + a; }

    // Names numbered as they are first printed, shared by the pool's threads.
    class Names
    {
    public:
        void insertName(const QString &name) const
        {
            QMutexLocker lock(&m_mutex);
            if (!m_index.contains(name)) {
                m_index.insert(name, int(m_names.size()));
                m_names << name;
            }
        }
        int indexOf(const QString &name) const
        {
            QMutexLocker lock(&m_mutex);
            return m_index.value(name, -1);
        }
        QString nameAt(int index) const
        {
            QMutexLocker lock(&m_mutex);
            return m_names.value(index);
        }

    private:
        mutable QMutex m_mutex;
        mutable QHash<QString, int> m_index;
        mutable QStringList m_names;
    };

    QHash<QString, float> m_distances;
    QHash<QString, QSize> m_pixels;
    QSet<QString> m_unreadable;
    Names m_names;
    mutable QMutex m_mutex;
    mutable QSet<QString> m_compared;
    mutable QStringList m_printed;
};
