/*
 * Derives the texts, symbols and button states of the About window from the updater's state, the
 * bundle info and two flags of its own, and carries out the window's actions. No derived text is
 * stored: the getters work it out on reading, so one changed signal, sent on updater news, a
 * language switch or a flipped flag, refreshes the bindings. QML gets the shared panel through
 * create, which hands over the engine. The show method needs that engine to build the window, and
 * reuses the window while it lives.
 */
#include "app/AboutPanel.h"

#include "app/WindowState.h"
#include "foundation/Bundle.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "platform/desktop/Workspace.h"
#include "product/FeedbackCenter.h"
#include "product/Updater.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

AboutPanel::AboutPanel(Updater &updater, WindowState &windowState, QVariantMap bundleInfo, QObject *parent)
    : QObject(parent)
    , m_updater(updater)
    , m_windowState(windowState)
    , m_bundleInfo(std::move(bundleInfo))
{
    connect(&m_updater, &Updater::changed, this, &AboutPanel::changed);
    CoreSettings::language.onChanged(this, [this] { emit changed(); });
}

AboutPanel &AboutPanel::shared()
{
    // Allocated once and never deleted, so its destructor does not run among the static ones at
    // exit.
    static AboutPanel *instance = new AboutPanel(Updater::shared(), WindowState::shared(), Bundle::info());
    return *instance;
}

AboutPanel *AboutPanel::create(QQmlEngine *engine, QJSEngine *)
{
    AboutPanel *panel = &shared();
    // A QML engine may otherwise delete a singleton it got from create, and shared() would then
    // return a dangling reference.
    QJSEngine::setObjectOwnership(panel, QJSEngine::CppOwnership);
    panel->setEngine(engine);
    return panel;
}

void AboutPanel::setEngine(QQmlEngine *engine)
{
    // Asking again for the same engine keeps the window and adds no second destroyed connection.
    if (m_engine == engine)
        return;
    // A window of another engine cannot outlive it.
    delete m_window;
    m_engine = engine;
    if (engine) {
        // The QPointer reads null after the delete, so the next show builds a new window, with the
        // notes folded.
        connect(engine, &QObject::destroyed, this, [this] {
            delete m_window;
            m_showAllNotes = false;
        });
    }
}

QString AboutPanel::websiteAddress()
{
    return Bundle::websiteAddress();
}

QStringList AboutPanel::releaseNotes(const QString &text)
{
    QStringList notes;
    for (const QString &piece : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        // SkipEmptyParts keeps a line of blanks, so emptiness is tested again after trimming: "a\n
        // \n b" gives "a" and "b".
        if (!trimmed.isEmpty())
            notes << trimmed;
    }
    return notes;
}

bool AboutPanel::hasManifest() const
{
    return m_updater.latest().has_value();
}

QString AboutPanel::windowTitle() const
{
    return Lang::pick("关于Pemmo", "About Pemmo");
}

QString AboutPanel::versionText() const
{
    return Lang::pick("版本 ", "Version ") + Bundle::shortVersion(m_bundleInfo);
}

QString AboutPanel::buildText() const
{
    return u'(' + Bundle::buildNumber(m_bundleInfo) + u')';
}

QString AboutPanel::badge() const
{
    // The phase goes before the manifest: during a check or after a failed one, a manifest that is
    // already there does not decide the badge.
    switch (m_updater.phase()) {
    case Updater::Phase::checking:
        return QStringLiteral("checking");
    case Updater::Phase::failed:
        return QString();
    default:
        break;
    }
    if (!hasManifest())
        return QString();
    return m_updater.availableUpdate() ? QStringLiteral("available") : QStringLiteral("upToDate");
}

QString AboutPanel::badgeText() const
{
    const QString kind = badge();
    // badge() answers "available" only with a manifest present, which makes the dereference of
    // latest() valid. "checking" has no text here and falls through to the empty string.
    if (kind == QLatin1String("available"))
        return Lang::pick(QStringLiteral("有新版本 %1"), QStringLiteral("%1 available"))
            .arg(m_updater.latest()->version);
    if (kind == QLatin1String("upToDate"))
        return Lang::pick("已是最新", "Up to date");
    return QString();
}

QString AboutPanel::notesHeading() const
{
    if (m_updater.availableUpdate() && hasManifest())
        return Lang::pick(QStringLiteral("新版本 %1 带来"), QStringLiteral("New in %1"))
            .arg(m_updater.latest()->version);
    return Lang::pick("本版新功能", "What's New");
}

QStringList AboutPanel::notes() const
{
    // A manifest without notes gives the same empty list as no manifest.
    return hasManifest() ? releaseNotes(m_updater.latest()->notes.value_or(QString())) : QStringList();
}

QStringList AboutPanel::visibleNotes() const
{
    const QStringList all = notes();
    return m_showAllNotes ? all : all.mid(0, 4);
}

void AboutPanel::setShowAllNotes(bool value)
{
    if (m_showAllNotes == value)
        return;
    m_showAllNotes = value;
    emit changed();
}

QString AboutPanel::notesToggleTitle() const
{
    // Five is the first count at which visibleNotes() hides something: it shows up to four, so
    // four notes need no button and five leave one hidden.
    if (notes().size() < 5)
        return QString();
    return m_showAllNotes ? Lang::pick("收起", "Less") : Lang::pick("查看全部", "See All");
}

QString AboutPanel::updateTitle() const
{
    switch (m_updater.phase()) {
    case Updater::Phase::failed:
        return Lang::pick("重新检查", "Retry");
    case Updater::Phase::checking:
        return Lang::pick("检查中…", "Checking…");
    case Updater::Phase::upToDate:
        return Lang::pick("已是最新", "Up to Date");
    default:
        return m_updater.availableUpdate() ? Lang::pick("立即更新", "Update") : Lang::pick("检查更新", "Check");
    }
}

QString AboutPanel::updateSymbol() const
{
    // Unlike the title, the symbol ignores the phase: with an update known, it stays the download
    // arrow while the title reads "Checking…".
    return m_updater.availableUpdate() ? QStringLiteral("arrow.down.circle")
                                       : QStringLiteral("arrow.triangle.2.circlepath");
}

QString AboutPanel::shareTitle() const
{
    return m_copied ? Lang::pick("已复制链接", "Link Copied") : Lang::pick("推荐给朋友", "Share");
}

QString AboutPanel::shareSymbol() const
{
    return m_copied ? QStringLiteral("checkmark") : QStringLiteral("heart");
}

QString AboutPanel::rightsLine() const
{
    return QString::number(QDate::currentDate().year())
           + Lang::pick(" Pemmo 团队。保留所有权利。", " The Pemmo team. All rights reserved.");
}

void AboutPanel::show()
{
    if (m_window) {
        // A hidden window comes back on top; a shown one is raised.
        if (m_window->isVisible())
            m_window->raise();
        m_window->show();
        m_window->requestActivate();
        appeared();
        return;
    }
    if (!m_engine)
        return;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Vesk/App/qml/AboutWindow.qml")));
    QObject *made = component.create();
    auto *window = qobject_cast<QQuickWindow *>(made);
    // A failed create gives null and a root that is no window fails the cast, so both end here;
    // deleting null is harmless.
    if (!window) {
        qWarning().noquote() << "About window:" << component.errorString();
        delete made;
        return;
    }
    // Keeps the engine's garbage collector from deleting the window, which setEngine deletes
    // itself.
    QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
    m_window = window;
    // Centred on the screen, with the colour scheme of the theme of the moment.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // In an area of 1920 by 1040 at the origin the centre is (959, 519), so a window of 400 by
        // 300 goes to (759, 369).
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->requestActivate();
    appeared();
}

void AboutPanel::appeared()
{
    // Runs at each show, so a missing manifest is asked for again next time, but only while the
    // network setting allows it.
    if (!hasManifest() && CoreSettings::networkFeatures.get())
        m_updater.check(false);
}

void AboutPanel::openWebsite(const QString &path) const
{
    // The two parts are joined as plain text, so the path must bring its own slash. A result
    // lacking a scheme or host is not passed on to the desktop.
    const QUrl url(websiteAddress() + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return;
    platform::Workspace::shared().openURL(url);
}

void AboutPanel::update()
{
    // A known update needs no new check: the main window comes up first, then the prompt is
    // switched on.
    if (m_updater.availableUpdate()) {
        m_windowState.showMainWindow();
        m_updater.setPrompt(true);
        return;
    }
    m_updater.check(true);
    if (m_updater.availableUpdate())
        m_windowState.showMainWindow();
}

void AboutPanel::feedback()
{
    m_windowState.showMainWindow();
    FeedbackCenter::shared().openSheet();
}

void AboutPanel::share()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(Lang::pick("推荐一个好用的 Mac 管家「Pemmo」：", "Try Pemmo, a cozy Mac helper: ")
                           + websiteAddress());
    }
    // Taps at 0 and 1.5 seconds turn the label back at 2 seconds; the second tap finds the flag
    // set and sends no signal.
    setCopied(true);
    // Each tap's own two seconds; a second tap does not extend the first.
    QTimer::singleShot(2000, this, [this] { setCopied(false); });
}

void AboutPanel::setCopied(bool value)
{
    if (m_copied == value)
        return;
    m_copied = value;
    emit changed();
}

#include "moc_AboutPanel.cpp"
