/*
 * Turns the raw entries read from the tray into the icon list that views show. refresh() reads the
 * entries and keeps them; publish() derives keys, numbers, names, pictures and sections from them,
 * sorts by StatusBarHost's order and signals only if something visible changed. A move changes
 * that order first, publishes from the entries already held, and then reads the tray again; the
 * moving flag stays set until that read is done. The static helpers prepare pictures: crop() trims
 * them, isMonochrome() decides whether they may be tinted, and dataUrl() encodes them for QML.
 */
#include "menubar/MenuBarItems.h"

#include "foundation/Lang.h"
#include "menubar/StatusBarHost.h"
#include "platform/statusitem/TrayItems.h"

#include <QBuffer>
#include <QCoreApplication>
#include <algorithm>

namespace {

// The program's own tray item, by its id and this process's bus name.
bool isOwnItem(const platform::TrayEntry &entry)
{
    // The dash after the process id matters: for process 42 the prefix ends in "-42-", so an item
    // of process 421 does not match.
    return entry.id == QLatin1String("vesk")
           && entry.service.startsWith(
               QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid()));
}

} // namespace

MenuBarItems &MenuBarItems::shared()
{
    static MenuBarItems *items = new MenuBarItems(QDBusConnection::sessionBus());
    return *items;
}

MenuBarItems::MenuBarItems(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_tray(std::make_unique<platform::TrayItems>(std::move(bus)))
{
}

// Defined here, where TrayItems is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
MenuBarItems::~MenuBarItems() = default;

QList<MenuBarIcon> MenuBarItems::iconsInSection(MenuBarSection::Value section) const
{
    QList<MenuBarIcon> list;
    for (const MenuBarIcon &icon : m_icons) {
        if (icon.section == section)
            list << icon;
    }
    return list;
}

std::optional<MenuBarIcon> MenuBarItems::icon(quint32 windowID) const
{
    for (const MenuBarIcon &icon : m_icons) {
        if (icon.windowID == windowID)
            return icon;
    }
    return std::nullopt;
}

void MenuBarItems::refresh(bool withImages, std::function<void()> done)
{
    // Counts overlapping reads, so loadingChanged comes when the first starts and when the last
    // ends, not in between.
    if (m_loading++ == 0)
        emit loadingChanged();
    m_tray->read([this, withImages, done = std::move(done)](const QList<platform::TrayEntry> &entries) {
        QList<platform::TrayEntry> kept = entries;
        // Without pictures an icon keeps the one it had.
        if (!withImages) {
            for (platform::TrayEntry &entry : kept) {
                entry.image = QImage();
                // An entry is the same item if both bus name and object path match; one not seen
                // before stays without a picture until a read that asks for them.
                for (const platform::TrayEntry &old : std::as_const(m_entries)) {
                    if (old.service == entry.service && old.path == entry.path)
                        entry.image = old.image;
                }
            }
        }
        m_entries = kept;
        // Published before the count drops and before done runs, so whoever reacts to either
        // already finds the new icons.
        publish();
        if (--m_loading == 0)
            emit loadingChanged();
        if (done)
            done();
    });
}

void MenuBarItems::publish()
{
    QList<MenuBarIcon> icons;
    QStringList keys;
    for (const platform::TrayEntry &entry : std::as_const(m_entries)) {
        if (entry.id.startsWith(QLatin1String("VeskMenuBar")))
            continue;
        // The place key: the application's own id for the item, which stays
        // from one run to the next (bus names do not).
        QString base = entry.id.isEmpty() ? entry.title : entry.id;
        if (base.isEmpty())
            base = entry.service + entry.path;
        QString key = base;
        // Items with the same base are told apart by their order in the entries: three called
        // "app" get "app", "app#2" and "app#3".
        for (int n = 2; keys.contains(key); ++n)
            key = base + QLatin1Char('#') + QString::number(n);
        keys << key;

        MenuBarIcon icon;
        icon.key = key;
        icon.service = entry.service;
        icon.path = entry.path;
        quint32 &number = m_numbers[key];
        // The lookup above has already inserted the key with 0, so the size counts it: the first
        // key gets 1, the next 2. Entries are not removed from this table, which keeps numbers
        // unique, and 0 can stand for "not numbered yet".
        if (number == 0)
            number = quint32(m_numbers.size());
        icon.windowID = number;
        if (isOwnItem(entry))
            icon.name = QStringLiteral("Pemmo");
        else
            icon.name = !entry.title.isEmpty() ? entry.title : entry.id;
        if (icon.name.isEmpty())
            icon.name = m_known.value(icon.windowID);
        // Only a real name is remembered; the general label below is not, so it can't later pass
        // for a name the item gave.
        if (!icon.name.isEmpty())
            m_known.insert(icon.windowID, icon.name);
        else
            icon.name = Lang::pick(QString::fromUtf8("菜单栏图标"), QStringLiteral("Menu Bar Item"));
        // A picture without visible content is treated like none: the icon keeps its null image,
        // empty address and monochrome default.
        if (const std::optional<QImage> cropped = crop(entry.image)) {
            icon.image = *cropped;
            icon.monochrome = isMonochrome(*cropped);
            icon.pictureUrl = dataUrl(*cropped);
        }
        icons << icon;
    }
    // The current keys are handed over before the order and the sections are asked for, so that
    // both answers come after StatusBarHost has been told of new icons.
    StatusBarHost::adopt(keys);
    const QStringList order = StatusBarHost::order();
    for (MenuBarIcon &icon : icons)
        icon.section = StatusBarHost::sectionOf(icon.key);
    // A key absent from the order has index -1 and sorts to the front; being stable, the sort
    // leaves several such icons in entry order.
    std::stable_sort(icons.begin(), icons.end(), [&order](const MenuBarIcon &a, const MenuBarIcon &b) {
        return order.indexOf(a.key) < order.indexOf(b.key);
    });
    // The icons' own equality ignores names and pixels, so these are compared as well. The second
    // test runs only once the lists are equal, hence of equal length, which std::equal needs as it
    // gets no end for m_icons.
    const bool same = icons == m_icons
                      && std::equal(icons.cbegin(), icons.cend(), m_icons.cbegin(), [](const auto &a, const auto &b) {
                             return a.name == b.name && a.image == b.image;
                         });
    if (same)
        return;
    m_icons = icons;
    emit iconsChanged();
}

void MenuBarItems::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    emit movingChanged();
}

void MenuBarItems::finishMove()
{
    // Uses the entries already held, so the new order shows without waiting for the tray.
    publish();
    // The flag is cleared by this read's own callback, so further moves are dropped until it has
    // finished.
    refresh(true, [this] { setMoving(false); });
}

void MenuBarItems::move(const MenuBarIcon &icon, MenuBarSection::Value section)
{
    if (m_moving)
        return;
    setMoving(true);
    StatusBarHost::place(icon.key, section);
    finishMove();
}

void MenuBarItems::moveNextTo(const MenuBarIcon &icon, const MenuBarIcon &target)
{
    if (m_moving || icon.windowID == target.windowID)
        return;
    setMoving(true);
    StatusBarHost::placeNextTo(icon.key, target.key);
    finishMove();
}

void MenuBarItems::click(const MenuBarIcon &icon, QPoint point)
{
    m_tray->activate(icon.service, icon.path, point);
}

std::optional<QImage> MenuBarItems::crop(const QImage &image)
{
    if (image.isNull() || image.height() == 0)
        return std::nullopt;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int minX = argb.width();
    int minY = argb.height();
    // Starting below zero marks that no visible pixel was found; it is tested after the loops.
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) >= 13) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0)
        return std::nullopt;
    const int left = std::max(minX - 2, 0);
    const int top = std::max(minY - 2, 0);
    // Right and bottom are exclusive, hence 3 for a margin of 2. Content in columns 5 to 10 of a
    // 22 pixel wide picture gives left 3 and right 13, a width of 10; at the borders the margin
    // shrinks instead of reaching outside.
    const int right = std::min(maxX + 3, argb.width());
    const int bottom = std::min(maxY + 3, argb.height());
    return argb.copy(left, top, right - left, bottom - top);
}

QString MenuBarItems::dataUrl(const QImage &image)
{
    if (image.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

bool MenuBarItems::isMonochrome(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 opaque = 0;
    qint64 coloured = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = line[x];
            // Faint pixels, such as soft edges and shadows, are left out of both counts.
            if (qAlpha(pixel) <= 40)
                continue;
            ++opaque;
            const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            // The spread between the strongest and weakest channel measures colour: any grey gives
            // 0, and 200, 160, 180 gives 40, which still counts as uncoloured.
            if (high - low > 40)
                ++coloured;
        }
    }
    // The test for zero comes first to avoid dividing by it. Of 100 counted pixels, 7 coloured
    // ones still pass as monochrome and 8 do not.
    return opaque == 0 || double(coloured) / double(opaque) < 0.08;
}

#include "moc_MenuBarItems.cpp"
