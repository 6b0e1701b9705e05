// Noise suppression for binary files: everything but readable text becomes a middle dot.
#pragma once

#include <string>

namespace loom {

// The middle dot (byte 183) that stands for control bytes and noise.
inline constexpr char kMiddleDot = '\xB7';

// Suppresses the noise of one line in place. Blanks, ! ) , - . : ; ? and letters (bytes with
// two letter cases) are text, everything else noise; two neighbouring bytes of 128 or more are
// both noise; text between two noise bytes is noise; noise becomes the middle dot. Then a run
// between middle dots without a vowel (accented ones included) or digit becomes dots, and the
// last byte of a line longer than 2 that ends in two dots and one byte other than a digit or
// A to Z becomes a dot too. The length never changes.
void SuppressNoise(std::string& line);

}  // namespace loom
