// The storybook player; everything it does is in Player.cpp.
#include "app/Player.h"

int main(int argc, char** argv) { return storybook::RunPlayer(argc, argv); }
