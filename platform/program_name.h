// SPDX-License-Identifier: MIT
// The program's name: every message on stderr starts with it, and its boxes carry it as their title.
#pragma once

inline constexpr const char* ProgramName = "velkor";
