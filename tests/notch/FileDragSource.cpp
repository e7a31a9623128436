// A window that starts a drag of the file named on the command line (copy
// only) when the left button goes down in it; it prints "ready" once shown.
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>
#include <cstdio>

class DragWindow : public QRasterWindow
{
public:
    explicit DragWindow(QString path)
        : m_path(std::move(path))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
    void exposeEvent(QExposeEvent *event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !m_ready) {
            m_ready = true;
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(m_path)});
        drag->setMimeData(mime);
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::printf("drag ended %d\n", int(result));
        std::fflush(stdout);
    }

private:
    QString m_path;
    bool m_ready = false;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    DragWindow window(QString::fromLocal8Bit(argv[1]));
    window.setTitle(QStringLiteral("file drag source"));
    window.setGeometry(100, 500, 200, 150);
    window.show();
    return app.exec();
}
