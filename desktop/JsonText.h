#pragma once
// Small helpers to write JSON text by hand: escaped strings and numbers without noise.

#include <string>

namespace desktop {

// The text as a JSON string literal, quotes included.
std::string jsonString(const std::string& text);
// A number as JSON: whole values without a fraction, others with up to 6 significant decimals.
std::string jsonNumber(double value);

}  // namespace desktop
