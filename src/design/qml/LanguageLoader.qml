import QtQuick
import Vesk.Design

// A loader whose item is made again when the language changes. A text picked
// with Lang.pick is read when its item is made; in a window that is kept for
// the whole run (a desktop widget, the status panel) it would go on reading
// in the language the window was made in. Content inside this loader is made
// anew in the new language, at once, even while it is shown.
Loader {
    id: loader
    Connections {
        target: Lang
        function onLanguageChanged() {
            loader.active = false;
            loader.active = true;
        }
    }
}
