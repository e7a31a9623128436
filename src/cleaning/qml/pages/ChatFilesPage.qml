import QtQuick
import Vesk.Cleaning

// The window sets hasFDA and answers openFullDiskAccess (its page host rules).
ChatFilesView { chat: CleaningPages.chat }
