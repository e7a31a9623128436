/*
 * Brings the forms a shortcut can take to one QKeySequence and writes that in native text. A form
 * that yields no keys leaves the sequence empty, and so the text.
 */
#include "design/ShortcutText.h"

#include <QKeySequence>

ShortcutText *ShortcutText::shared()
{
    static ShortcutText *text = new ShortcutText;
    return text;
}

ShortcutText *ShortcutText::create(QQmlEngine *, QJSEngine *)
{
    ShortcutText *text = shared();
    QJSEngine::setObjectOwnership(text, QJSEngine::CppOwnership);
    return text;
}

QString ShortcutText::of(const QVariant &shortcut)
{
    QKeySequence sequence;
    switch (shortcut.typeId()) {
    // An invalid variant, as QML passes for undefined.
    case QMetaType::UnknownType:
        break;
    case QMetaType::QKeySequence:
        sequence = shortcut.value<QKeySequence>();
        break;
    case QMetaType::QString:
        sequence = QKeySequence::fromString(shortcut.toString(), QKeySequence::PortableText);
        break;
    default:
        // QML hands a StandardKey over as its number.
        bool ok = false;
        // Zero is QKeySequence::UnknownKey, so it is not looked up. A standard key may have no
        // binding on this platform, hence the check before first().
        if (const int key = shortcut.toInt(&ok); ok && key > 0) {
            const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::StandardKey(key));
            if (!bindings.isEmpty())
                sequence = bindings.first();
        }
        break;
    }
    return sequence.toString(QKeySequence::NativeText);
}

#include "moc_ShortcutText.cpp"
