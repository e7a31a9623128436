/*
 * Turns Qt key presses into a macOS-style key combination and binds it to one action. A press goes
 * through the key table and the modifier mapping to KeyCombo; an accepted combination is shown,
 * stored in Hotkeys and ends the recording, while a refused one shows a timed hint and recording
 * goes on. The shortcuts are paused for exactly as long as m_recording is true, so each start has
 * to be matched by stop(). Changes reported by Hotkeys come back through load().
 */
#include "design/HotkeyRecording.h"

#include "foundation/HotkeyAction.h"
#include "foundation/Hotkeys.h"
#include "foundation/Lang.h"

#include <utility>

namespace {

constexpr int kHintMs = 2500;
constexpr quint32 kDelete = 51;
constexpr quint32 kForwardDelete = 117;
constexpr quint32 kEscape = 53;

// Qt keys and the macOS virtual key codes of the same keys (US layout).
struct KeyRow
{
    int qtKey;
    quint32 code;
    const char *characters;
};
// Searched from the top by macKey(), so row order is free. The codes follow no numeric order (6 is
// 22, 5 is 23), so don't renumber them by pattern. Return and Enter share code 36 and therefore
// record as the same key. Rows with empty characters are keys that type no visible text.
constexpr KeyRow kKeys[] = {
    {Qt::Key_A, 0, "a"},
    {Qt::Key_S, 1, "s"},
    {Qt::Key_D, 2, "d"},
    {Qt::Key_F, 3, "f"},
    {Qt::Key_H, 4, "h"},
    {Qt::Key_G, 5, "g"},
    {Qt::Key_Z, 6, "z"},
    {Qt::Key_X, 7, "x"},
    {Qt::Key_C, 8, "c"},
    {Qt::Key_V, 9, "v"},
    {Qt::Key_B, 11, "b"},
    {Qt::Key_Q, 12, "q"},
    {Qt::Key_W, 13, "w"},
    {Qt::Key_E, 14, "e"},
    {Qt::Key_R, 15, "r"},
    {Qt::Key_Y, 16, "y"},
    {Qt::Key_T, 17, "t"},
    {Qt::Key_1, 18, "1"},
    {Qt::Key_2, 19, "2"},
    {Qt::Key_3, 20, "3"},
    {Qt::Key_4, 21, "4"},
    {Qt::Key_6, 22, "6"},
    {Qt::Key_5, 23, "5"},
    {Qt::Key_Equal, 24, "="},
    {Qt::Key_9, 25, "9"},
    {Qt::Key_7, 26, "7"},
    {Qt::Key_Minus, 27, "-"},
    {Qt::Key_8, 28, "8"},
    {Qt::Key_0, 29, "0"},
    {Qt::Key_BracketRight, 30, "]"},
    {Qt::Key_O, 31, "o"},
    {Qt::Key_U, 32, "u"},
    {Qt::Key_BracketLeft, 33, "["},
    {Qt::Key_I, 34, "i"},
    {Qt::Key_P, 35, "p"},
    {Qt::Key_L, 37, "l"},
    {Qt::Key_J, 38, "j"},
    {Qt::Key_Apostrophe, 39, "'"},
    {Qt::Key_K, 40, "k"},
    {Qt::Key_Semicolon, 41, ";"},
    {Qt::Key_Backslash, 42, "\\"},
    {Qt::Key_Comma, 43, ","},
    {Qt::Key_Slash, 44, "/"},
    {Qt::Key_N, 45, "n"},
    {Qt::Key_M, 46, "m"},
    {Qt::Key_Period, 47, "."},
    {Qt::Key_QuoteLeft, 50, "`"},
    {Qt::Key_Return, 36, "\r"},
    {Qt::Key_Enter, 36, "\r"},
    {Qt::Key_Tab, 48, "\t"},
    {Qt::Key_Space, 49, " "},
    {Qt::Key_Backspace, kDelete, ""},
    {Qt::Key_Escape, kEscape, ""},
    {Qt::Key_Delete, kForwardDelete, ""},
    {Qt::Key_Home, 115, ""},
    {Qt::Key_End, 119, ""},
    {Qt::Key_PageUp, 116, ""},
    {Qt::Key_PageDown, 121, ""},
    {Qt::Key_Left, 123, ""},
    {Qt::Key_Right, 124, ""},
    {Qt::Key_Down, 125, ""},
    {Qt::Key_Up, 126, ""},
    {Qt::Key_F1, 122, ""},
    {Qt::Key_F2, 120, ""},
    {Qt::Key_F3, 99, ""},
    {Qt::Key_F4, 118, ""},
    {Qt::Key_F5, 96, ""},
    {Qt::Key_F6, 97, ""},
    {Qt::Key_F7, 98, ""},
    {Qt::Key_F8, 100, ""},
    {Qt::Key_F9, 101, ""},
    {Qt::Key_F10, 109, ""},
    {Qt::Key_F11, 103, ""},
    {Qt::Key_F12, 111, ""},
    {Qt::Key_F13, 105, ""},
    {Qt::Key_F14, 107, ""},
    {Qt::Key_F15, 113, ""},
    {Qt::Key_F16, 106, ""},
    {Qt::Key_F17, 64, ""},
    {Qt::Key_F18, 79, ""},
    {Qt::Key_F19, 80, ""},
    {Qt::Key_F20, 90, ""},
};

} // namespace

HotkeyRecording::HotkeyRecording(QObject *parent)
    : HotkeyRecording(Hotkeys::shared(), parent)
{
}

// Only a pointer to `hotkeys` is kept, and even the destructor may use it, so the object must
// outlive this recorder.
HotkeyRecording::HotkeyRecording(Hotkeys &hotkeys, QObject *parent)
    : QObject(parent)
    , m_hotkeys(&hotkeys)
{
    connect(&m_hintTimer, &ClockTimer::timeout, this, [this] { setHint(QString()); });
    // A combination recorded for another action leaves this one: every
    // recorder shows the bindings as they now are.
    connect(m_hotkeys, &Hotkeys::bindingsChanged, this, &HotkeyRecording::load);
}

HotkeyRecording::~HotkeyRecording()
{
    // Does nothing when idle, so only a pause made by this recorder is undone.
    stop();
}

void HotkeyRecording::setAction(const QString &action)
{
    if (action == m_action)
        return;
    m_action = action;
    emit actionChanged();
    load();
}

void HotkeyRecording::load()
{
    const std::optional<HotkeyAction> action = HotkeyAction::fromRawValue(m_action);
    // A name that is no known action shows no combination, instead of keeping that of the previous
    // action.
    if (!action)
        return setCombo(std::nullopt);
    // The named local keeps the iterator below valid until it has been compared and read.
    const Hotkeys::Bindings bindings = m_hotkeys->bindings();
    const auto found = bindings.constFind(*action);
    setCombo(found == bindings.constEnd() ? std::nullopt : std::optional<KeyCombo>(*found));
}

void HotkeyRecording::toggle()
{
    if (m_recording) {
        stop();
        return;
    }
    m_recording = true;
    m_hotkeys->pauseForRecording();
    emit recordingChanged();
}

void HotkeyRecording::stop()
{
    if (!m_recording)
        return;
    // Cleared before the resume call, so a nested stop() returns at once and the shortcuts are
    // resumed only once per pause.
    m_recording = false;
    m_hotkeys->resumeAfterRecording();
    emit recordingChanged();
}

bool HotkeyRecording::keyPressed(int key, int modifiers)
{
    // False leaves the key to whoever else handles it; the paths below return true, so a press
    // during recording is used up here.
    if (!m_recording)
        return false;
    const std::optional<HotkeyAction> action = HotkeyAction::fromRawValue(m_action);
    const std::optional<MacKey> mac = macKey(key);
    if (!action || !mac)
        return true; // a modifier on its own, or a key without a code: wait for the next
    // Tested before the modifiers are looked at: Delete or Backspace removes the binding even with
    // ⌘ held, and so can't be recorded itself.
    if (mac->code == kDelete || mac->code == kForwardDelete) {
        setCombo(std::nullopt);
        m_hotkeys->setBinding(std::nullopt, *action);
        stop();
        return true;
    }
    // Escape gives up the recording and leaves the stored and shown combination as they were.
    if (mac->code == kEscape) {
        stop();
        return true;
    }
    // Meta+Shift+K arrives here as code 40, command | shift and "k". An empty result means the
    // combination was refused.
    const std::optional<KeyCombo> combo =
        KeyCombo::fromKeyPress(mac->code, carbonModifiers(modifiers), mac->characters);
    if (!combo) {
        setHint(Lang::pick("需要带上 ⌘、⌥ 或 ⌃", "Include ⌘, ⌥ or ⌃"));
        // Recording stays on after a refusal, so the next press is another try; the timer takes
        // the hint away if none succeeds.
        m_hintTimer.start(kHintMs);
        return true;
    }
    m_hintTimer.stop();
    setHint(QString());
    // Shown before it is stored: if the store then announces the same value, load() finds it
    // unchanged and comboChanged isn't emitted again.
    setCombo(combo);
    m_hotkeys->setBinding(combo, *action);
    stop();
    return true;
}

std::optional<HotkeyRecording::MacKey> HotkeyRecording::macKey(int qtKey)
{
    for (const KeyRow &row : kKeys) {
        if (row.qtKey == qtKey)
            return MacKey{row.code, QString::fromLatin1(row.characters)};
    }
    return std::nullopt;
}

quint32 HotkeyRecording::carbonModifiers(int qtModifiers)
{
    // Built bit by bit because Qt's masks and KeyCombo's are separate sets of flags. Other Qt
    // bits, such as the keypad flag, are dropped.
    quint32 mods = 0;
    if (qtModifiers & Qt::MetaModifier)
        mods |= KeyCombo::command;
    if (qtModifiers & Qt::ShiftModifier)
        mods |= KeyCombo::shift;
    if (qtModifiers & Qt::AltModifier)
        mods |= KeyCombo::option;
    if (qtModifiers & Qt::ControlModifier)
        mods |= KeyCombo::control;
    return mods;
}

void HotkeyRecording::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    emit hintChanged();
}

void HotkeyRecording::setCombo(const std::optional<KeyCombo> &combo)
{
    // load() runs on every bindings change, whichever action it concerned; this check keeps
    // comboChanged to real changes.
    if (combo == m_combo)
        return;
    m_combo = combo;
    emit comboChanged();
}

#include "moc_HotkeyRecording.cpp"
