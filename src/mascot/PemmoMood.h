#pragma once

// The mascot's expressions, in their fixed order.
enum class PemmoMood { happy, focused, surprised, sleepy, proud, worried, dizzy };
