// ParseName: splits a personal name into title, first, middle and last name and suffix, or
// recognises a company name; with the four word lists that are its vocabulary.
#pragma once

#include <string>
#include <string_view>

namespace loom {

// The word lists, in the list format of ScanPosn (first character "/" is the separator). They
// are matched on upper-cased text, so their own letter case does not matter. Keep them exactly
// as they are: scripts depend on every item, the odd ones included (the empty title item, the
// doubled REVEREND, "Morgage", and the three SEN?R items whose fourth byte is 0xD5, the
// Windows-1252 O with tilde).

// Company words, searched anywhere in the untrimmed name.
inline constexpr std::string_view kCompanyWords =
    "/Assoc./Associat/ Co./ Corp./Corporation/ DBA/Enterprises/Estate of/GMBH/ Holdings/ Inc./Incorporated/Intl/"
    "Int'l/International/ L.L.C/ LLC/ Ltd/Management/Mgmt/Ministries/Morgage/Mortgage/ of /Properties/Reg'd/"
    "Society";

// The company word that counts only when its first occurrence ends the name.
inline constexpr std::string_view kCompanyEndWords = "/ Inc";

// Suffixes; each must end the name.
inline constexpr std::string_view kNameSuffixes =
    "/ JR/ JUNIOR/ SENIOR/ SR/ ESQ/ ESQUIRE/ MD/ M.D./ MS/ OBE/ P.ENG/ PHD/ THE FIRST/ THE SECOND/ THE THIRD/ I/ II/"
    " III/ IV/ V/ VI/ VII/ VIII/ IX/ X/ XI/ XII/ XIII/ XIV/ XV/ XVI/ XVII/ XVIII/ XIX/ XX/ XXI/ XXII/ XXIII/ XXIV";

// Particles joined to the last name.
inline constexpr std::string_view kNameParticles = "/DE/DE LA/VON/VAN/VAN DER/VON DER/VAN DA/VAN DE";

// Titles; each must start the name and be followed by "." or a blank. 102 items.
inline constexpr std::string_view kNameTitles =
    "/MISS/MISTER/MR/MRS/MS/FRAU/FRAU DOKTOR/FRAULEIN/HERR/MADAME/MADEMOISELLE/MELLE/MLLE/MME/MONSIEUR/SENOR/"
    "SEN\xD5"
    "R/SENORA/SEN\xD5"
    "RA/SENORITA/SEN\xD5"
    "RITA/SRA/SRITA/CHIEF JUSTICE/JUDGE/JUSTICE/ADMIRAL/ADMR/COL/COLONEL/COMMANDER/GEN/GENERAL/"
    "LIEUTENANT/LT/LT-COL/LT.-COL/MAJ/MAJOR/SERGEANT/SGT/AMBASSADOR/BARON/BARONESS/CONGRESSMAN/CONGRESSWOMAN/"
    "CONSUL/DAUPHIN/DAUPHINE/DUCHESS/DUKE/HER GRACE/HER MAJESTY/HIS EMINENCE/HIS GRACE/HIS MAJESTY/HONORABLE/"
    "HONOURABLE/KING/LADY/LORD/MOST HONORABLE/MOST HONOURABLE/PRESIDENT/PRINCE/PRINCESS/QUEEN/RIGHT HONORABLE/"
    "RIGHT HONOURABLE/SECRETARY/SENATOR/SIR//UNDER-SECRETARY/UNDERSECRETARY/VICE-PRESIDENT/VICE PRESIDENT/DOCTOR/"
    "DOKTOR FRAU/DOKTOR FRAU DOKTOR/DR/HERR DOKTOR/PROF./PROFESSER/PROFESSEUR/PROFESSOR/PROFFESSER/PROFFESSOR/"
    "ARCHBISHOP/BISHOP/CARDINAL/DEACON/FATHER/HIS HOLINESS/PASTOR/POPE/RABBI/REV/REVEREND/REVEREND/SAINT/ST";

// ParseName: splits fullName (taken as it is, untrimmed) into the five results, each with the
// letter case it has in the input. companyDetection is a single option of "Yes No"; with Yes, a
// name holding a company word anywhere, or whose first " Inc" ends it, is a company: first
// receives the whole name unchanged and the other results are empty. Otherwise the name is
// trimmed of blanks and control characters at both ends with runs of blanks made one, and the
// pieces are cut off in this order: a trailing "." (kept for a suffix), the suffix, the last name
// (after the last blank, trailing commas removed), a particle before it, a leading "The " that
// belongs to a title, the title (a "." after it moves onto it), the first name (before the first
// blank, or all that is left), and the middle name(s), which are the rest. An empty name, or one
// that is empty or a single "." once trimmed, gives five empty results.
// The results are written when the command ends, so the variables may include the one that held
// fullName. Runs ScanPosn, ParseCore, TrimChar, Cols and the "^" comparison as sub-steps with
// Nested set (cleared again however it ends); CurrentCommand is ParseName throughout. Raises the
// single-option errors of companyDetection (an empty one included).
void ParseName(std::string_view fullName, std::string_view companyDetection, std::string& title,
               std::string& first, std::string& middle, std::string& last, std::string& suffix);

}  // namespace loom
