import QtQuick
import Vesk.Organizer

// Desktop Vesk: the shared organizer and the screenshot filer.
DesktopVeskView {
    model: OrganizerPages.organizer
    autoFiler: OrganizerPages.autoFiler
}
