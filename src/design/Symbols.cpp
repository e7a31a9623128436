/*
 * Finds the bundled icon drawing for a symbol name. A constant table of name pairs is turned once
 * into a hash, and the lookups build on one another: exactFile takes the name as given, fileFor
 * retries with dotted endings cut off and settles for a circle, resourcePath makes a Qt resource
 * path of that, and source a URL. The last three therefore give an answer for any string, known or
 * not. Once the hash is filled it is only read.
 */
#include "design/Symbols.h"

#include <QHash>

namespace {

// One row of the table below. Both members point at string literals, which live as long as the
// program, so nothing here is owned or freed and the whole array can be constexpr.
struct Entry
{
    // Matched whole and with its case, dots included. A name should have one row: when the hash is
    // filled, a later row with the same name replaces the earlier one.
    const char *symbol;
    // Several symbols may share a file: "airpods" and "airpodspro" both give "earbuds". It must
    // not be empty, because the lookups take an empty file to mean that the symbol has no row.
    const char *file;
};

// Symbol name -> Bootstrap Icons file (without ".svg").
constexpr Entry kTable[] = {
    {"airplayaudio", "speaker"},
    {"airpods", "earbuds"},
    {"airpodsmax", "headphones"},
    {"airpodspro", "earbuds"},
    {"ant.fill", "bug-fill"},
    {"angle", "compass-fill"},
    {"app", "app"},
    {"app.badge.fill", "app-indicator"},
    {"app.dashed", "app"},
    {"app.fill", "app-indicator"},
    {"apple.intelligence", "stars"},
    {"apple.terminal", "terminal-fill"},
    {"aqi.low", "wind"},
    {"archivebox", "archive"},
    {"archivebox.fill", "archive-fill"},
    {"arrow.clockwise", "arrow-clockwise"},
    {"arrow.counterclockwise", "arrow-counterclockwise"},
    {"arrow.down", "arrow-down"},
    {"arrow.down.app.fill", "download"},
    {"arrow.down.circle", "arrow-down-circle"},
    {"arrow.down.circle.fill", "arrow-down-circle-fill"},
    {"arrow.left.and.right", "arrow-left-right"},
    {"arrow.right", "arrow-right"},
    {"arrow.triangle.2.circlepath", "arrow-repeat"},
    {"arrow.up", "arrow-up"},
    {"arrow.up.and.down.circle", "arrow-down-up"},
    {"arrow.up.arrow.down", "arrow-down-up"},
    {"arrow.up.bin", "box-arrow-up"},
    {"arrow.up.circle.fill", "arrow-up-circle-fill"},
    {"arrow.up.forward.app", "box-arrow-up-right"},
    {"arrow.up.left.and.arrow.down.right", "arrows-angle-expand"},
    {"arrow.up.right", "arrow-up-right"},
    {"arrow.uturn.backward", "arrow-return-left"},
    {"arrow.uturn.backward.circle.fill", "arrow-counterclockwise"},
    {"arrow.uturn.forward", "arrow-return-right"},
    {"arrowshape.turn.up.left.fill", "reply-fill"},
    {"backward.fill", "rewind-fill"},
    {"bandage", "bandaid-fill"},
    {"battery.0percent", "battery"},
    {"battery.100percent", "battery-full"},
    {"battery.100percent.bolt", "battery-charging"},
    {"battery.25percent", "battery-half"},
    {"battery.50percent", "battery-half"},
    {"battery.75percent", "battery-full"},
    {"bell.badge.fill", "bell-fill"},
    {"bolt", "lightning-charge"},
    {"bolt.badge.checkmark", "lightning-charge"},
    {"bolt.fill", "lightning-charge-fill"},
    {"brain.head.profile", "lightbulb"},
    {"bubble.left.and.bubble.right", "chat-left-dots"},
    {"bubble.left.and.bubble.right.fill", "chat-left-dots-fill"},
    {"bubble.left.and.text.bubble.right", "chat-left-text"},
    {"bubble.left.and.text.bubble.right.fill", "chat-left-text-fill"},
    {"bubble.left.fill", "chat-left-fill"},
    {"cable.connector", "plug"},
    {"calendar", "calendar3"},
    {"calendar.badge.clock", "calendar-event"},
    {"camera", "camera"},
    {"camera.filters", "camera"},
    {"camera.viewfinder", "camera"},
    {"character.bubble.fill", "chat-square-text-fill"},
    {"chart.bar.fill", "bar-chart-fill"},
    {"chart.line.uptrend.xyaxis", "graph-up"},
    {"chart.pie", "pie-chart"},
    {"chart.pie.fill", "pie-chart-fill"},
    {"checklist", "list-check"},
    {"checkmark", "check-lg"},
    {"checkmark.circle", "check-circle"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"checkmark.seal", "patch-check"},
    {"checkmark.seal.fill", "patch-check-fill"},
    {"checkmark.shield", "shield-check"},
    {"checkmark.shield.fill", "shield-fill-check"},
    {"checkmark.square.fill", "check-square-fill"},
    {"chevron.compact.left", "chevron-compact-left"},
    {"chevron.compact.right", "chevron-compact-right"},
    {"chevron.down", "chevron-down"},
    {"chevron.left", "chevron-left"},
    {"chevron.left.forwardslash.chevron.right", "code-slash"},
    {"chevron.right", "chevron-right"},
    {"chevron.up", "chevron-up"},
    {"circle", "circle"},
    {"circle.inset.filled", "record-circle"},
    {"circle.lefthalf.filled", "circle-half"},
    {"clock", "clock"},
    {"clock.arrow.circlepath", "clock-history"},
    {"clock.badge.xmark", "clock"},
    {"clock.fill", "clock-fill"},
    {"command", "command"},
    {"computermouse", "mouse"},
    {"contextualmenu.and.cursorarrow", "menu-button"},
    {"cpu", "cpu"},
    {"cpu.fill", "cpu-fill"},
    {"cross.case.fill", "bandaid-fill"},
    {"cube.box", "box"},
    {"cup.and.saucer.fill", "cup-hot-fill"},
    {"desktopcomputer", "pc-display"},
    {"doc", "file-earmark"},
    {"doc.badge.gearshape", "file-earmark-code"},
    {"doc.badge.plus", "file-earmark-plus"},
    {"doc.fill", "file-earmark-fill"},
    {"doc.on.clipboard", "clipboard"},
    {"doc.on.clipboard.fill", "clipboard-fill"},
    {"doc.on.doc", "files"},
    {"doc.on.doc.fill", "files"},
    {"doc.richtext", "file-earmark-richtext"},
    {"doc.text", "file-earmark-text"},
    {"doc.text.fill", "file-earmark-text-fill"},
    {"doc.zipper", "file-earmark-zip"},
    {"dock.rectangle", "window-dock"},
    {"dot.radiowaves.left.and.right", "broadcast"},
    {"drop.fill", "droplet-fill"},
    {"eject", "eject"},
    {"eject.fill", "eject-fill"},
    {"ellipsis", "three-dots"},
    {"ellipsis.circle", "three-dots"},
    {"envelope", "envelope-fill"},
    {"envelope.fill", "envelope-fill"},
    {"escape", "box-arrow-left"},
    {"exclamationmark", "exclamation-lg"},
    {"exclamationmark.circle", "exclamation-circle"},
    {"exclamationmark.circle.fill", "exclamation-circle-fill"},
    {"exclamationmark.shield.fill", "shield-fill-exclamation"},
    {"exclamationmark.triangle", "exclamation-triangle"},
    {"exclamationmark.triangle.fill", "exclamation-triangle-fill"},
    {"externaldrive", "hdd"},
    {"externaldrive.badge.exclamationmark", "hdd"},
    {"externaldrive.connected.to.line.below", "hdd-network"},
    {"externaldrive.fill", "hdd-fill"},
    {"externaldrive.fill.badge.exclamationmark", "hdd-fill"},
    {"eye", "eye"},
    {"eye.circle.fill", "eye-fill"},
    {"eye.slash", "eye-slash"},
    {"eye.slash.fill", "eye-slash-fill"},
    {"eyedropper", "palette-fill"},
    {"face.smiling", "emoji-smile"},
    {"figure.wave", "emoji-smile"},
    {"film", "film"},
    {"film.fill", "film"},
    {"film.stack", "collection-play"},
    {"flame", "fire"},
    {"flame.fill", "fire"},
    {"folder", "folder"},
    {"folder.badge.gearshape", "folder2"},
    {"folder.fill", "folder-fill"},
    {"fork.knife", "cup-hot"},
    {"forward.end.fill", "skip-end-fill"},
    {"forward.fill", "fast-forward-fill"},
    {"gamecontroller", "controller"},
    {"gauge.with.dots.needle.50percent", "speedometer2"},
    {"gauge.with.dots.needle.67percent", "speedometer2"},
    {"gearshape", "gear"},
    {"gearshape.2", "gear-wide-connected"},
    {"gearshape.fill", "gear-fill"},
    {"globe", "globe"},
    {"hammer", "hammer"},
    {"hammer.circle.fill", "hammer"},
    {"hammer.fill", "hammer"},
    {"hand.draw", "hand-index"},
    {"hand.point.up.left", "hand-index"},
    {"hand.raised", "eye-slash"},
    {"hand.raised.fill", "eye-slash-fill"},
    {"hand.tap", "hand-index-thumb"},
    {"headphones", "headphones"},
    {"heart", "heart-fill"},
    {"heart.fill", "heart-fill"},
    {"hifispeaker", "speaker"},
    {"hourglass", "hourglass-split"},
    {"house", "house-fill"},
    {"house.fill", "house-fill"},
    {"icloud.and.arrow.up", "cloud-upload"},
    {"info.circle", "info-circle"},
    {"info.circle.fill", "info-circle-fill"},
    {"internaldrive", "device-hdd"},
    {"internaldrive.fill", "device-hdd-fill"},
    {"iphone", "phone"},
    {"iphone.slash", "phone"},
    {"keyboard", "keyboard"},
    {"laptopcomputer", "laptop"},
    {"laptopcomputer.slash", "laptop"},
    {"lightbulb", "lightbulb"},
    {"link", "link-45deg"},
    {"list.bullet", "list-ul"},
    {"list.bullet.clipboard", "clipboard-check"},
    {"list.number", "list-ol"},
    {"location.fill", "geo-alt-fill"},
    {"location.slash", "geo-alt"},
    {"lock", "lock"},
    {"lock.fill", "lock-fill"},
    {"lock.shield", "shield-lock"},
    {"lock.shield.fill", "shield-lock-fill"},
    {"macwindow", "window"},
    {"macwindow.on.rectangle", "window-stack"},
    {"magnifyingglass", "search"},
    {"magnifyingglass.circle.fill", "search"},
    {"memorychip", "memory"},
    {"menubar.dock.rectangle", "window-dock"},
    {"menubar.rectangle", "menu-app"},
    {"minus.circle", "dash-circle"},
    {"minus.circle.fill", "dash-circle-fill"},
    {"minus.square.fill", "dash-square-fill"},
    {"moon.stars.fill", "moon-stars-fill"},
    {"moon.zzz.fill", "moon-fill"},
    {"music.note", "music-note"},
    {"network", "globe"},
    {"opticaldiscdrive", "disc"},
    {"opticaldiscdrive.fill", "disc-fill"},
    {"paintpalette.fill", "palette-fill"},
    {"pause.fill", "pause-fill"},
    {"perspective", "bounding-box"},
    {"pencil.tip", "pencil-fill"},
    {"percent", "percent"},
    // The author of a photo: no figure of a person ships, a face stands for one.
    {"person", "emoji-smile"},
    {"photo", "image"},
    {"photo.badge.checkmark", "image"},
    {"photo.badge.plus", "image"},
    {"photo.fill", "image-fill"},
    {"photo.on.rectangle", "images"},
    {"photo.on.rectangle.angled", "images"},
    {"photo.stack", "images"},
    {"pin", "pin"},
    {"pin.fill", "pin-fill"},
    {"play.fill", "play-fill"},
    {"play.rectangle.fill", "play-btn-fill"},
    {"play.rectangle.on.rectangle", "collection-play"},
    {"plus", "plus-lg"},
    {"power", "power"},
    {"puzzlepiece", "puzzle"},
    {"puzzlepiece.extension", "puzzle"},
    {"puzzlepiece.extension.fill", "puzzle-fill"},
    {"puzzlepiece.fill", "puzzle-fill"},
    {"questionmark.app.dashed", "question-square"},
    {"quote.bubble.fill", "chat-quote-fill"},
    {"receipt.fill", "receipt"},
    {"record.circle", "record-circle"},
    {"rectangle", "square"},
    {"rectangle.bottomhalf.filled", "window-dock"},
    {"rectangle.fill", "square-fill"},
    {"rectangle.inset.bottomleft.filled", "window"},
    {"rectangle.inset.bottomright.filled", "window"},
    {"rectangle.inset.topleft.filled", "window"},
    {"rectangle.inset.topright.filled", "window"},
    {"rectangle.lefthalf.filled", "layout-sidebar"},
    {"rectangle.on.rectangle", "window-stack"},
    {"rectangle.righthalf.filled", "layout-sidebar-reverse"},
    {"rectangle.split.2x1", "layout-split"},
    {"rectangle.split.2x1.fill", "layout-split"},
    {"rectangle.tophalf.filled", "window-desktop"},
    {"rectangle.topthird.inset.filled", "window-desktop"},
    {"safari", "compass-fill"},
    {"safari.fill", "compass-fill"},
    {"scalemass.fill", "box-seam-fill"},
    {"scissors", "scissors"},
    {"sdcard", "sd-card"},
    {"server.rack", "server"},
    {"shield.lefthalf.filled", "shield-shaded"},
    {"shippingbox", "box-seam"},
    {"shippingbox.and.arrow.backward", "box-arrow-left"},
    {"shippingbox.and.arrow.backward.fill", "box-arrow-left"},
    {"shippingbox.fill", "box-seam-fill"},
    {"sidebar.left", "layout-sidebar"},
    {"slider.horizontal.3", "sliders"},
    {"sparkle", "stars"},
    {"sparkle.magnifyingglass", "search-heart"},
    {"sparkles", "stars"},
    {"sparkles.tv", "tv"},
    {"speaker.wave.2", "volume-up"},
    {"speedometer", "speedometer"},
    {"square", "square"},
    {"square.and.arrow.down", "box-arrow-in-down"},
    {"square.and.arrow.up", "box-arrow-up"},
    {"square.grid.2x2", "grid"},
    {"square.grid.2x2.fill", "grid-fill"},
    {"square.grid.3x3.fill", "grid-3x3-gap-fill"},
    {"square.grid.3x3.square", "grid-3x3"},
    {"square.on.square", "files"},
    {"square.stack.3d.down.right.fill", "stack"},
    {"square.stack.3d.up.fill", "stack"},
    {"star.fill", "star-fill"},
    {"stethoscope", "clipboard-check"},
    {"sun.haze.fill", "sun-fill"},
    {"sun.max.circle", "brightness-high"},
    {"switch.2", "toggles"},
    {"terminal", "terminal"},
    {"terminal.fill", "terminal-fill"},
    {"text.alignleft", "text-left"},
    {"text.viewfinder", "body-text"},
    {"textformat.size", "type"},
    {"thermometer.medium", "thermometer-half"},
    {"timer", "stopwatch"},
    {"trash", "trash3"},
    {"trash.circle.fill", "trash3-fill"},
    {"trash.fill", "trash3-fill"},
    {"trash.slash", "trash"},
    {"trash.slash.fill", "trash-fill"},
    {"trash.square.fill", "trash-fill"},
    {"tray", "inbox"},
    {"tray.and.arrow.down", "download"},
    {"tray.and.arrow.down.fill", "download"},
    {"tray.fill", "inbox-fill"},
    {"tray.full", "inboxes"},
    {"tray.full.fill", "inboxes-fill"},
    {"tv", "tv"},
    {"video.fill", "play-btn-fill"},
    {"viewfinder", "bounding-box"},
    {"wand.and.stars", "magic"},
    {"waveform", "soundwave"},
    {"waveform.path.ecg", "activity"},
    {"wifi.exclamationmark", "wifi-off"},
    {"wifi.slash", "wifi-off"},
    {"wrench.and.screwdriver", "tools"},
    {"xmark", "x-lg"},
    {"xmark.circle", "x-circle"},
    {"xmark.circle.fill", "x-circle-fill"},
};

// The rows as a hash, so that a lookup need not walk the whole array. The reference stays valid
// between calls because the map is a local static.
const QHash<QString, QString> &table()
{
    // The lambda runs on the first call; C++ makes other threads that arrive meanwhile wait until
    // the map is filled. From then on it is const, so reading it needs no lock.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // fromLatin1 turns each byte into one character, which suits the plain ASCII names in the
        // table. A row with other characters would need fromUtf8 here, or its key would not match
        // the text callers pass.
        for (const Entry &e : kTable)
            m.insert(QString::fromLatin1(e.symbol), QString::fromLatin1(e.file));
        return m;
    }();
    return map;
}

} // namespace

// Gives C++ callers the same object that create hands to QML. It is made on the first call and
// stays for the rest of the program.
Symbols *Symbols::shared()
{
    static Symbols *symbols = new Symbols;
    return symbols;
}

// Has the form QML expects of a singleton's factory. The engine arguments go unused because the
// instance does not belong to an engine, and a second engine would get the same one.
Symbols *Symbols::create(QQmlEngine *, QJSEngine *)
{
    Symbols *symbols = shared();
    // An object owned by the JavaScript engine may be deleted by it. The static in shared() is set
    // once, so it would then go on returning a pointer to a deleted object.
    QJSEngine::setObjectOwnership(symbols, QJSEngine::CppOwnership);
    return symbols;
}

QString Symbols::exactFile(const QString &symbol)
{
    // value() returns an empty string for a missing key and adds nothing to the hash.
    return table().value(symbol);
}

// Goes from the specific name to the general one by dropping dotted parts from the end.
// "folder.badge.plus" has no row and neither has "folder.badge", so the third round finds
// "folder". The result is not empty for any input.
QString Symbols::fileFor(const QString &symbol)
{
    QString name = symbol;
    // An empty name skips the loop and gets the circle. A name such as ".fill" ends here too: its
    // dot is at 0, so the cut leaves nothing. Each round shortens the name, so the loop comes to
    // an end.
    while (!name.isEmpty()) {
        // The longest form is tried first, so a row for a variant wins over its plainer form:
        // "lock.shield.fill" gives "shield-lock-fill" and does not get as far as "lock.shield" or
        // "lock".
        const QString file = exactFile(name);
        if (!file.isEmpty())
            return file;
        // Searching from the end removes one part at a time. Cutting at the first dot would take
        // "chart.pie.circle" straight to "chart", which has no row, and miss "chart.pie" with its
        // "pie-chart".
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // No dot left means the first part alone has been tried as well. "bell.slash" gets here:
        // it is cut to "bell", which has no row of its own, and ends as the circle.
        if (dot < 0)
            break;
        // The dot goes too: "cpu.badge" has it at 3 and becomes "cpu". If it were kept, "cpu."
        // would match no row and the next search would find the same dot again, without end.
        name.truncate(dot);
    }
    // The "circle" symbol gives this same file, so the result does not show whether a symbol was
    // unknown; exactFile does. The drawing has to be among the bundled icons, as every failed
    // lookup relies on it.
    return QStringLiteral("circle");
}

// The path in the ":/" form that QFile opens, as SymbolImage does to read the SVG text.
// "gearshape" gives a path ending in "gear.svg". Whether the file exists is not checked here; for
// one that can't be opened, SymbolImage ends up with empty text and draws nothing.
QString Symbols::resourcePath(const QString &symbol)
{
    // The folder must match the prefix under which the icons are built into the resources. The
    // table leaves out ".svg", so it is added here for the fallback and the mapped files alike.
    return QStringLiteral(":/Vesk/Design/icons/") + fileFor(symbol) + QStringLiteral(".svg");
}

// The same file as a URL, for places in QML that take one, such as the source of an Image. QFile
// does not open this form; C++ code that reads the file needs resourcePath.
QString Symbols::source(const QString &symbol)
{
    // The path already begins with ":/", so "qrc" without a colon is enough to make "qrc:/" of it.
    return QStringLiteral("qrc") + resourcePath(symbol);
}

// The names that have a row of their own. Those that fileFor resolves by shortening are not among
// them: "folder.badge.plus" is absent though it gets a file.
QStringList Symbols::knownSymbols()
{
    // A hash has no fixed order, and it can differ from one run to the next, so sort the names
    // where order matters. Each call builds a new list.
    return table().keys();
}

#include "moc_Symbols.cpp"
