#include "game/shell/Enum.h"
