// Korvelin: starts the global services, then runs the game.

#include <cstdlib>

#include "services/services.h"

int main() {
    ServicesOptions options;
    options.headless = false;
    options.network = true;
    Services services(options);
    return EXIT_SUCCESS;
}
