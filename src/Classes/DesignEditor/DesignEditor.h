// The design side: each header of this folder offers one part of it.
#pragma once
