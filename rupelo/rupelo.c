/* rupelo: library entry points. */
#include "rupelo.h"
