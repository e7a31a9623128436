import QtQuick
import Vesk.Care

// Battery care: the battery is read each time the page is made.
BatteryCareView {
    model: BatteryCarePage {}
}
