#include <string>

// A literal that ends at its first zero byte: clang-tidy's bugprone checks see it.
std::string Header() { return "RIFF\x00\x00\x00\x00WAVE"; }
