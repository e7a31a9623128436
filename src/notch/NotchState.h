#pragma once

#include "foundation/Toast.h"

#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QVariant>
#include <array>
#include <optional>

// The five pages of the panel, in the order of their tabs.
enum class NotchPage { home, music, shelf, system, tools };

namespace NotchPages {

inline constexpr std::array<NotchPage, 5> allCases{NotchPage::home, NotchPage::music, NotchPage::shelf,
                                                   NotchPage::system, NotchPage::tools};
QString name(NotchPage page);
std::optional<NotchPage> fromName(const QString &name);
QString title(NotchPage page);
QString symbol(NotchPage page);

} // namespace NotchPages

// The observable record of what the notch panel does: open, compact or full,
// pinned, hovered, the page, the peek message and the size of the housing.
// The controller writes it; the views read it and pick pages. Writes that
// change nothing announce nothing. Main thread only.
class NotchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notch controller owns the state")
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(bool forward READ forward NOTIFY forwardChanged)
    Q_PROPERTY(bool contentVisible READ contentVisible NOTIFY contentVisibleChanged)
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY pinnedChanged)
    Q_PROPERTY(QString page READ pageName WRITE setPageName NOTIFY pageChanged)
    Q_PROPERTY(QVariant message READ messageVariant NOTIFY messageChanged)
    Q_PROPERTY(QSizeF notchSize READ notchSize NOTIFY notchSizeChanged)
    Q_PROPERTY(bool hasNotch READ hasNotch NOTIFY hasNotchChanged)
    Q_PROPERTY(QSizeF panelSize READ panelSize NOTIFY panelSizeChanged)
    Q_PROPERTY(double pageHeight READ pageHeight WRITE setPageHeight NOTIFY panelSizeChanged)
    Q_PROPERTY(bool isShelfPage READ isShelfPage NOTIFY pageChanged)
public:
    // Reads the page from "notchLastPage" (home when it names no page).
    explicit NotchState(QObject *parent = nullptr);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool value);
    bool hovering() const { return m_hovering; }
    void setHovering(bool value);
    bool forward() const { return m_forward; }
    bool contentVisible() const { return m_contentVisible; }
    void setContentVisible(bool value);
    bool preview() const { return m_preview; }
    void setPreview(bool value);
    bool pinned() const { return m_pinned; }
    void setPinned(bool value);

    NotchPage page() const { return m_page; }
    // Sets the direction of the change and stores the page under "notchLastPage".
    void setPage(NotchPage page);
    QString pageName() const;
    void setPageName(const QString &name);

    // The peek currently shown in the notch.
    const std::optional<Toast> &message() const { return m_message; }
    // Announced only when the message really differs from the shown one.
    void setMessage(const std::optional<Toast> &message);
    QVariant messageVariant() const;

    QSizeF notchSize() const { return m_notchSize; }
    void setNotchSize(QSizeF size);
    bool hasNotch() const { return m_hasNotch; }
    void setHasNotch(bool value);

    // The size of the open panel's content: in the full layout as tall as
    // the current page needs, never shorter than its usual height.
    QSizeF panelSize() const;
    // The height the current page's content asks for (0 when it asks for
    // none); the page view writes it.
    double pageHeight() const { return m_pageHeight; }
    void setPageHeight(double height);
    bool isShelfPage() const { return m_page == NotchPage::shelf; }

signals:
    void expandedChanged();
    void hoveringChanged();
    void forwardChanged();
    void contentVisibleChanged();
    void previewChanged();
    void pinnedChanged();
    void pageChanged();
    void messageChanged();
    void notchSizeChanged();
    void hasNotchChanged();
    void panelSizeChanged();

private:
    bool m_expanded = false;
    bool m_hovering = false;
    bool m_forward = true;
    bool m_contentVisible = false;
    bool m_preview = false;
    bool m_pinned = false;
    NotchPage m_page = NotchPage::home;
    std::optional<Toast> m_message;
    QSizeF m_notchSize{180, 32};
    double m_pageHeight = 0;
    bool m_hasNotch = true;
};
