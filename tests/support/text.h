// Pieces of text that the generated documents share.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace zelvm::test {

// Small helpers that produce strings: printf-style formatting, a description of the processor read
// from the system, and headings for function families.
template <class... Arguments>
std::string format(const char* pattern, Arguments... arguments) {
  std::string text(std::snprintf(nullptr, 0, pattern, arguments...), '\0');
  // The first call only measured. The extra byte lets the final zero fall on the string's own
  // terminator.
  std::snprintf(text.data(), text.size() + 1, pattern, arguments...);
  return text;
}

inline std::string processor_name() {
  std::ifstream info("/proc/cpuinfo");
  std::string name, family;
  // Stops at the first blank line, which ends the first processor's entry. Without the file both
  // parts stay empty.
  for (std::string line; std::getline(info, line) && !line.empty();) {
    // Skips the colon and a space; the minimum keeps substr within a line that ends at its colon.
    const std::string value = line.substr(std::min(line.size(), line.find(':') + 2));
    if (line.starts_with("model name")) name = value;
    if (line.starts_with("cpu family")) family = value;
  }
  return name + " (family " + family + ")";
}

inline std::string family_title(const std::string& family) {
  if (family == "frame") return "Real arithmetic and rounding";
  if (family == "real_explog") return "Exponentials, logarithms, hyperbolic functions";
  if (family == "real_power") return "Powers and roots";
  if (family == "trig") return "Trigonometric functions";
  if (family == "special") return "Error functions, normal distribution";
  if (family == "complex_arith") return "Complex arithmetic";
  // Any name not listed above gets this title.
  return "Complex elementary functions";
}

}  // namespace zelvm::test
