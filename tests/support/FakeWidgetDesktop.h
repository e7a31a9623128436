/*
 * Keeps widget panels as origins keyed by id and logs what is opened, closed or glided, so a test
 * can drive and inspect panel handling without real windows.
 */
#pragma once

#include "widgets/WidgetDesktop.h"

#include <QHash>
#include <QList>

// Panels as points in a table, on one screen whose visible frame tests set.
// Every move announces itself, as a window's does.
class FakeWidgetDesktop : public WidgetDesktop
{
public:
    std::optional<QRectF> visibleFrame() const override { return frame; }
    double primaryHeight() const override { return frame ? frame->height() : 0; }
    bool buttonPressed() const override { return pressed; }

    void open(const DesktopWidgetConfig &config) override
    {
        // Opening an id again replaces its origin but still adds another entry to the log.
        panels.insert(config.id, config.origin);
        opened.append(config);
    }
    void close(const QUuid &id) override
    {
        // Logged only if the panel was open, so a second close leaves no trace.
        if (panels.remove(id))
            closed.append(id);
    }
    std::optional<QPointF> origin(const QUuid &id) const override
    {
        const auto found = panels.constFind(id);
        return found == panels.constEnd() ? std::nullopt : std::optional(*found);
    }
    void moveTo(const QUuid &id, const QPointF &origin, bool animated) override
    {
        if (!panels.contains(id))
            return;
        panels[id] = origin;
        if (animated)
            glides.append(id);
        // Sent after the table is updated, so a directly connected slot that asks for origin()
        // gets the new position.
        emit moved(id);
    }

    std::optional<QRectF> frame = QRectF(0, 0, 1280, 800);
    bool pressed = false;
    QHash<QUuid, QPointF> panels;
    QList<DesktopWidgetConfig> opened;
    QList<QUuid> closed;
    QList<QUuid> glides;
};
