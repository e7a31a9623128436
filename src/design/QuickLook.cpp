/*
 * Keeps the list and position of the file preview and opens its QML window. The window is built on
 * first use with the engine remembered by create(), then reused; until an engine is known, show()
 * only updates the list.
 */
#include "design/QuickLook.h"

#include <QQmlComponent>
#include <QQuickWindow>

QuickLook *QuickLook::shared()
{
    static QuickLook *quickLook = new QuickLook;
    return quickLook;
}

QuickLook *QuickLook::create(QQmlEngine *engine, QJSEngine *)
{
    QuickLook *quickLook = shared();
    QJSEngine::setObjectOwnership(quickLook, QJSEngine::CppOwnership);
    // The first engine is kept; the QPointer clears when it is destroyed, so a later one can take
    // over.
    if (!quickLook->m_engine)
        quickLook->m_engine = engine;
    return quickLook;
}

void QuickLook::setIndex(int index)
{
    if (index == m_index || index < 0 || index >= m_urls.size())
        return;
    m_index = index;
    emit indexChanged();
}

QUrl QuickLook::itemAt(int position) const
{
    if (position < 0 || position >= m_urls.size())
        return {};
    return m_urls.at(position);
}

void QuickLook::show(const QList<QUrl> &urls, const QUrl &focus)
{
    m_urls = urls;
    const qsizetype at = urls.indexOf(focus);
    // Also 0 for an empty list, where itemAt() then returns an empty URL.
    m_index = at < 0 ? 0 : int(at);
    emit listChanged();
    // Sent even if the number is unchanged, because currentUrl depends on the new list too.
    emit indexChanged();
    openWindow();
}

void QuickLook::openWindow()
{
    if (!m_window && m_engine) {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Vesk/Design/qml/QuickLookWindow.qml")));
        QObject *object = component.create();
        m_window = qobject_cast<QQuickWindow *>(object);
        if (!m_window) {
            qWarning().noquote() << component.errorString();
            // The root may exist without being a window; deleting null is harmless.
            delete object;
            return;
        }
        QQmlEngine::setObjectOwnership(m_window, QQmlEngine::CppOwnership);
    }
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
    }
}

#include "moc_QuickLook.cpp"
