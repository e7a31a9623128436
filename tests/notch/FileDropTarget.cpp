// A window that takes file drops the way a file manager's folder does: it
// accepts the action the drag proposes. It prints "ready <x> <y>" with its
// centre on the screen once shown, "enter ..." when a drag comes in and
// "drop ..." for each drop, with the proposed and accepted action, the
// actions the source offers, the keyboard modifiers and the dropped URLs.
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>
#include <cstdio>

class DropWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkYellow); }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_ready) {
            m_ready = true;
            const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
            std::printf("ready %d %d\n", centre.x(), centre.y());
            std::fflush(stdout);
        }
    }
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const int proposed = int(drop->proposedAction());
            drop->acceptProposedAction();
            if (event->type() == QEvent::DragMove)
                return true;
            QStringList urls;
            for (const QUrl &url : drop->mimeData()->urls())
                urls << url.toString();
            std::printf("%s proposed=%d action=%d possible=%d modifiers=%d urls=%s\n",
                        event->type() == QEvent::Drop ? "drop" : "enter", proposed, int(drop->dropAction()),
                        int(drop->possibleActions()), int(drop->modifiers()), qPrintable(urls.join(' ')));
            std::fflush(stdout);
            return true;
        }
        default:
            return QRasterWindow::event(event);
        }
    }

private:
    bool m_ready = false;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    DropWindow window;
    window.setTitle(QStringLiteral("file drop target"));
    window.setGeometry(860, 480, 300, 200);
    window.show();
    return app.exec();
}
