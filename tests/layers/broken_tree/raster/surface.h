// SPDX-License-Identifier: MIT
#include "platform/window.h"
class TWindow;
