#include "platform/window.h"
class TWindow;
