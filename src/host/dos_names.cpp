// DOS 8.3 names of host files: cutting a long name down, matching patterns.
#include "host/dos_names.h"

namespace okb {

namespace {

// Cuts host names down to 8.3 form, tells which names have such a form, and matches them against
// patterns. Matching spreads both sides into fixed 11-character fields, so a position means the
// same thing in each. Only ASCII letters are upper-cased.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The 11-character FCB form: name padded to 8, extension padded to 3.
std::string SpreadName(const std::string& name) {
  std::string spread(11, ' ');
  // Handled apart because splitting at the first dot would leave these names an empty base.
  if (name == "." || name == "..") return spread.replace(0, name.size(), name);
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (size_t i = 0; i < base.size() && i < 8; ++i) spread[i] = base[i];
  for (size_t i = 0; i < extension.size() && i < 3; ++i) spread[8 + i] = extension[i];
  return spread;
}

}  // namespace

std::string DosShortName(const std::string& name) {
  if (name == "." || name == "..") return name;
  std::string base, extension;
  size_t i = 0;
  for (; i < name.size() && name[i] != '.'; ++i) {
    if (base.size() < 8) base += Upper(name[i]);
  }
  if (i < name.size()) {
    for (++i; i < name.size(); ++i) {
      // Later dots are dropped without ending the extension, so "a.b.c" becomes "A.BC".
      if (extension.size() < 3 && name[i] != '.') extension += Upper(name[i]);
    }
  }
  return extension.empty() ? base : base + "." + extension;
}

bool FitsDosName(const std::string& name) {
  std::string shortName = DosShortName(name);
  // Equal lengths make the indexing below valid and rule out "x.", whose form is "X".
  if (shortName.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Upper(name[i]) != shortName[i]) return false;
  }
  return true;
}

bool HiddenFromDos(const std::string& name) {
  if (name.empty() || name[0] == '.') return true;
  // Read as unsigned so that bytes above 127 do not turn negative and pass for control characters.
  for (unsigned char c : name) {
    if (c <= ' ' || c == '\\' || c == '*' || c == '?' || c == ':') return true;
  }
  std::string shortName = DosShortName(name);
  return shortName.empty() || shortName[0] == '.';
}

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  std::string spreadName = SpreadName(name);
  std::string spreadPattern = SpreadName(pattern);
  for (size_t i = 0; i < 11; ++i) {
    // A '?' also accepts padding, so "A?.TXT" matches "A.TXT". Case must already agree, as neither
    // side is converted here.
    if (spreadPattern[i] != '?' && spreadPattern[i] != spreadName[i]) return false;
  }
  return true;
}

}  // namespace okb
