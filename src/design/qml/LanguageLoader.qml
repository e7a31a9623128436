import QtQuick
import Vesk.Design

// A loader whose item is made again when the language or the text size
// changes. A text picked with Lang.pick is read when its item is made, and so
// is a size given by a call such as Fonts.brand(14) or Fonts.px(12); in a
// window that is kept for the whole run (a desktop widget, the status panel)
// they would go on reading in the language and at the size the window was
// made with. Content inside this loader is made anew, at once, even while it
// is shown.
Loader {
    id: loader
    function remake() {
        loader.active = false;
        loader.active = true;
    }
    Connections {
        target: Lang
        function onLanguageChanged() {
            loader.remake();
        }
    }
    Connections {
        target: TextScale
        function onChanged() {
            loader.remake();
        }
    }
}
