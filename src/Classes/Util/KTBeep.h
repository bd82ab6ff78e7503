// The system alert sound, played through one function so tests can count it.
#pragma once

#include <functional>

// Plays the alert sound (or calls the handler set for it).
void KTBeep();
// Replaces the sound by a handler; an empty handler restores the sound.
void KTSetBeepHandler(std::function<void()> handler);
