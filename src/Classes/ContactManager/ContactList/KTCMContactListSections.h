// What the list's sections and greeting columns read from elsewhere: set up
// once at start-up, by the program before its first window and by list
// printing without windows.
#pragma once

void registerContactListSections();
