// The base of composite items.
#include "Classes/DesignEditor/Items/KTDECompositeObject.h"
