import QtQuick

// The application's own energy use. It comes with system care's energy
// figures; empty until then.
Item {
    objectName: "selfEnergySection"
    implicitHeight: 0
}
