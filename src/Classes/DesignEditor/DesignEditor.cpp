// Keeps the library non-empty while its parts are added file by file.
#include "Classes/DesignEditor/DesignEditor.h"
