#pragma once

// The mascot's growth stages; the raw value is the case index + 1
// (liquid 1, cup 2, unmolding 3, done 4).
enum class PemmoStage { liquid = 1, cup = 2, unmolding = 3, done = 4 };
