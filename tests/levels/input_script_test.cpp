// Input scripts: the text format, the player on the game clock, the recorder.
#include "app/InputScript.cpp"  // NOLINT: the player is part of the game executable

#include <gtest/gtest.h>
