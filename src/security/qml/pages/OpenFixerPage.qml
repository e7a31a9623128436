import QtQuick
import Vesk.Security

OpenFixerView {
    model: SecurityPages.fixer
}
