// The game's entry point: the kit's, with the game's factory.
#include "app/gameapplication.h"
#include "kit/main.h"

int main(int argc, char** argv)
{
    return KitMain(argc, argv, CreateApplication);
}
