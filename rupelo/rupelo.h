/* rupelo: finds the readings of Japanese personal names in a name dictionary. */
#ifndef RUPELO_H
#define RUPELO_H
#endif
