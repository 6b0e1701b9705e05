// The scramble tool: scrambling a script file with a code of the author's choosing, and
// unscrambling it again, with every question and message through the host.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// Scrambling hides a script from casual reading; it is not encryption.
//
// One tool lives as long as the program (the main window owns it): it counts the wrong codes
// given since the program started, and after more than 50 it no longer unscrambles anything.
class ScrambleTool {
 public:
  static constexpr int kWrongCodeLimit = 50;   // more than this many wrong codes: no more unscrambling
  static constexpr int kWrongCodeCeiling = 250;

  // Scrambles the script file fileName, or unscrambles it when it is scrambled already
  // (DetectScrambling). fileName is the script's name as located on the search path.
  //   - A name whose extension is "bak" (any case) is refused: "This operation cannot be
  //     performed with a .bak file".
  //   - Scrambling asks an OK/Cancel question, then the code twice in input boxes with hidden
  //     echo (at least 6 characters; only the first 12 count; case matters). Unscrambling asks
  //     for the code once and compares it with the code in the file's header; a wrong one is
  //     "The code is incorrect" and counts.
  //   - The file is then replaced: it is renamed to its folder + base name + ".bak" (an older
  //     file of that name is deleted), the backup is read, and a file with the script's name is
  //     written, each line scrambled or descrambled with the code and its line number (the
  //     header in front of the first scrambled line). Lines keep their own line ends (CR LF, LF
  //     or CR, and none after an unterminated last line), so unscrambling gives back the plain
  //     file byte for byte. A failure after the rename leaves the script as the ".bak" file and
  //     says so.
  // Every outcome is one plain message (ShowPlainMessage), except a cancelled first question
  // and the silence after too many wrong codes. The codes typed are wiped from memory on every
  // path. Raises nothing.
  void ScrambleOrUnscramble(std::string_view fileName);

  // Wrong codes given so far (at most kWrongCodeCeiling).
  int WrongCodes() const { return wrongCodes_; }

 private:
  void Scramble(const std::string& name);
  void Unscramble(const std::string& name, const std::string& headerCode);

  int wrongCodes_ = 0;
};

}  // namespace loom
