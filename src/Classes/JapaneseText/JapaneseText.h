// The Japanese text layer: each header of this folder offers one part of it.
#pragma once
